// Drives the built page in Debian's chromium (headless, through
// playwright-core; no browser of its own is ever downloaded) with real mouse
// and keyboard events, from a script in the spirit of the headless one:
//
//   node browser.js SITE SCRIPT OUTDIR
//
//   open QUERY        opens the page served from SITE with ?QUERY, waits for the first screen
//   reload            loads the page again (the browser's storage stays)
//   click X Y [right] a click on screen pixel (X, Y)
//   move X Y          the pointer to screen pixel (X, Y)
//   key NAME          one key as the browser names it (Enter, Escape, F1, ...)
//   type TEXT         the characters of the rest of the line
//   settle            waits until the program waits with nothing new to show
//   shot FILE         settles, then writes the colour numbers shown (640 x 480 bytes)
//   download FILE     the next download the page starts is saved as FILE (at the next settle)
//   picture           clicks "Save picture"
//   add FILE          "Add motif file" with FILE chosen; waits for the status line or a question
//   button NAME       clicks the button whose accessible name is NAME (the rest of the line)
//   dialog NAME       waits until the dialog whose accessible name is NAME is open
//   status TEXT       waits until the status line contains TEXT (the rest of the line)
//   focused FILE      appends the accessible name of the element with the focus to FILE
//   files FILE        writes the files of the browser's storage and of the motif folder with their sizes
//   keep PATH SIZE    puts a file of SIZE spaces under PATH into the browser's storage
//   bench             opens the renderer's benchmark page and prints its time
//   storage-full      from the next open on, the browser's storage refuses every file
//
// Files are named from OUTDIR. Prints "first screen N ms" for every open.
"use strict";

const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("../../scripts/serve.js");

const Width = 640;
const Height = 480;
const SettleTimeoutMs = 60000;

async function settle(page, pending) {
  await page.waitForFunction(() => Module.page.idle(), null, { timeout: SettleTimeoutMs });
  for (const { download, file } of pending.splice(0)) {
    await (await download).saveAs(file);
  }
}

// The middle of a screen pixel in the page's coordinates.
async function pagePoint(page, x, y) {
  const box = await page.locator("#screen").boundingBox();
  return [box.x + ((x + 0.5) * box.width) / Width, box.y + ((y + 0.5) * box.height) / Height];
}

// In the page: the files of the browser's storage and of the motif folder,
// a line each: "stored PATH SIZE" in the storage's order, then "folder NAME
// SIZE" by name.
async function files() {
  const lines = [];
  for (const file of await Module.page.store.all()) {
    lines.push(`stored ${file.path} ${file.bytes.length}`);
  }
  for (const name of Module.FS.readdir("MOTIF").sort()) {
    if (!name.startsWith(".")) {
      lines.push(`folder ${name} ${Module.FS.stat("MOTIF/" + name).size}`);
    }
  }
  return lines.join("\n") + "\n";
}

async function run(site, scriptFile, outDir) {
  const { server, url } = await serve(site, 0);
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu"],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 1300, height: 1100 } });
    const page = await context.newPage();
    page.on("pageerror", (error) => console.log(`page error: ${error.message}`));
    page.on("console", (message) => console.log(`page: ${message.text()}`));
    const pending = [];
    const lines = fs.readFileSync(scriptFile, "utf8").split("\n");
    for (const line of lines) {
      const [verb, ...words] = line.trim().split(/\s+/);
      const rest = line.slice(line.indexOf(verb) + verb.length + 1);
      switch (verb) {
        case "":
          break;
        case "open":
          await page.goto(url + "?" + (words[0] || ""));
          await settle(page, pending);
          console.log(`first screen ${Math.round(await page.evaluate(() => Module.page.firstFrameMs()))} ms`);
          break;
        case "reload":
          await page.reload();
          await settle(page, pending);
          break;
        case "click":
        case "move": {
          const [x, y] = await pagePoint(page, Number(words[0]), Number(words[1]));
          if (verb === "move") {
            await page.mouse.move(x, y);
          } else {
            await page.mouse.click(x, y, { button: words[2] || "left" });
          }
          break;
        }
        case "key":
          await page.keyboard.press(words[0]);
          break;
        case "type":
          await page.keyboard.type(rest);
          break;
        case "settle":
          await settle(page, pending);
          break;
        case "shot": {
          await settle(page, pending);
          const colours = await page.evaluate(() => Array.from(Module.page.shown));
          fs.writeFileSync(path.join(outDir, words[0]), Buffer.from(colours));
          break;
        }
        case "download":
          pending.push({ download: page.waitForEvent("download"), file: path.join(outDir, words[0]) });
          break;
        case "picture":
          await page.click("#picture");
          break;
        case "bench":
          await page.goto(url + "bench.html");
          await page.waitForFunction(() => /a rendering/.test(document.body.textContent), null, {
            timeout: SettleTimeoutMs,
          });
          console.log(await page.textContent("#result"));
          break;
        case "add": {
          const before = await page.textContent("#status");
          await page.setInputFiles("#motif-file", path.join(outDir, words[0]));
          await page.waitForFunction(
            (before) =>
              document.getElementById("status").textContent !== before ||
              document.getElementById("clash").open,
            before,
          );
          break;
        }
        case "button":
          await page.getByRole("button", { name: rest.trim(), exact: true }).click();
          break;
        case "dialog":
          await page.getByRole("dialog", { name: rest.trim(), exact: true }).waitFor();
          break;
        case "status":
          await page.waitForFunction(
            (text) => document.getElementById("status").textContent.includes(text),
            rest.trim(),
          );
          break;
        case "focused": {
          const name = await page.evaluate(
            () => document.activeElement.getAttribute("aria-label") || document.activeElement.textContent,
          );
          fs.appendFileSync(path.join(outDir, words[0]), name + "\n");
          break;
        }
        case "files":
          fs.writeFileSync(path.join(outDir, words[0]), await page.evaluate(files));
          break;
        case "keep":
          await page.evaluate(
            ([where, size]) => Module.page.store.put(where, new Uint8Array(size).fill(32)),
            [words[0], Number(words[1])],
          );
          break;
        case "storage-full":
          await context.addInitScript(() => {
            IDBObjectStore.prototype.put = () => {
              throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
            };
          });
          break;
        default:
          throw new Error(`unknown command: ${line}`);
      }
    }
    if (pending.length > 0) {
      await settle(page, pending);
    }
  } finally {
    await browser.close();
    server.close();
  }
}

const [site, scriptFile, outDir] = process.argv.slice(2);
run(site, scriptFile, outDir).then(
  () => process.exit(0),
  (error) => {
    console.error(`browser: ${error.message}`);
    process.exit(1);
  },
);
