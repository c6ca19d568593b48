// The program's entry: runs the main block.

#include "MainBlock.h"
#include "ProgramWiring.h"
#include "ZolanApplication.h"

int main(int argc, char* argv[]) {
    ZolanApplication app(argc, argv);
    RegisterProgramForms();
    const int result = RunMainBlock(app, WireProgram);
    // The register link closes the link as it goes.
    FreeProgramForms();
    return result;
}
