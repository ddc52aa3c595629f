#pragma once
// The batch command identify: the symmetry group of a picture, its lattice,
// the scores of every candidate symmetry and the reasoning, as text or JSON,
// and with --png the picture with the lattice and the elements drawn over it.

// Runs "identify" (argv[1]); returns the exit status: 0 a sure answer, 1 none
// (no repeat, too few cells, scores too close) or a file that failed, 2 a bad
// command line.
int RunIdentify(int argc, char** argv);
