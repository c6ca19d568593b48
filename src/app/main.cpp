// The program's entry: runs the main block.

#include "MainBlock.h"
#include "ZolanApplication.h"

int main(int argc, char* argv[]) {
    ZolanApplication app(argc, argv);
    return RunMainBlock(app);
}
