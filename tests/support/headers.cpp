// The program that compiles the test programs' common headers.
int main() { return 0; }
