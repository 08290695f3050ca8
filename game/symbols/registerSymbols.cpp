#include "game/symbols/registerSymbols.h"

#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

// registerSymbols(ClassRegistry&) is generated from the catalogue with the symbol classes.
void registerSymbols() {
    registerSymbols(rt::classRegistry());
}
