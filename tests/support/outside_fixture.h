#pragma once
// A sandbox for a program that runs outside the repository: a home with
// nothing in it and an empty folder to start the program in, beside a copy of
// the repository's data in the sandbox's top folder to run the build there
// for comparison.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenario.h"

class OutsideRepository : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Home(""));
    std::filesystem::create_directories(Work(""));
  }

  std::string Home(const std::string& relative) const { return box_.Path("home/" + relative); }
  std::string Work(const std::string& relative) const { return box_.Path("work/" + relative); }
  // The default data folder under the fresh home.
  std::string DataHome(const std::string& relative) const {
    return Home(".local/share/ornamenta/" + relative);
  }

  // Runs `binary arguments` in work/ with the fresh home and without
  // XDG_DATA_HOME, after the given environment assignments (standard error
  // with standard output).
  RunResult RunOutside(const std::string& binary, const std::string& arguments,
                       const std::string& environment = "") const {
    return RunCommand("cd " + Quoted(Work("")) +
                      " && env -u XDG_DATA_HOME HOME=" + Quoted(Home("")) + " " + environment +
                      " timeout -k 5 120 " + Quoted(binary) + " " + arguments + " 2>&1");
  }

  // Runs the build's program in the sandbox's top folder, laid out as the
  // repository is.
  RunResult RunInRepository(const std::string& arguments) const {
    return RunCommand("cd " + Quoted(box_.dir) + " && " + Quoted(ORN_BINARY) + " " + arguments +
                      " 2>&1");
  }

  Sandbox box_;
};
