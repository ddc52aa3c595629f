#pragma once
// The random motif: random paper, random-walk strokes, random group, rendered.

void MakeRandomMotif();
