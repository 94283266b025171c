// A host that loads a server file with the system loader alone: built without
// a C++ library of its own (static libstdc++ and libgcc), so that the libraries
// the server needs are found through the server's own run path.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: server_probe SERVER_FILE\n");
        return 2;
    }
    if (!dlopen(argv[1], RTLD_NOW | RTLD_LOCAL)) {
        std::fprintf(stderr, "server_probe: %s\n", dlerror());
        return 1;
    }
    std::printf("loaded %s\n", argv[1]);
    return 0;
}
