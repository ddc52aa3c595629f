#pragma once
// The options dialog: grid and motif factors and the cell range.

void OptionsDialog();
