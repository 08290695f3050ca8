#include "extension/native/ProcessState.h"

namespace ext::native {

ProcessState& processState() {
    static ProcessState state;
    return state;
}

}  // namespace ext::native
