#include "engine/input/input.h"

namespace engine {

namespace {
Input fallbackInput;
Input* currentInput = &fallbackInput;
}  // namespace

Input& Input::current() { return *currentInput; }
void Input::setCurrent(Input* input) { currentInput = input ? input : &fallbackInput; }

}  // namespace engine
