// The empty program that each layer's whole archive is linked into (the
// layer check in CMakeLists.txt): it calls nothing, so every reference the
// link must resolve comes from the layer itself.
int main() { return 0; }
