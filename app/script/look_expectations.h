#pragma once

#include <vector>

#include "app/script/script_parser.h"
#include "app/script/script_run.h"

namespace commando {

// expect look KEY VALUE: a key of the scene's look as a scene file's "renderSettings" block writes it
// ("fog", "fogColor", "ambientMode", "skybox", ...), or "skyRotation", the sky's "_Rotation" in degrees.
Step expectLook(ScriptRun& run, const std::vector<Word>& args);

// expect material "NAME" PROPERTY X [Y]: the material asset's float property (one number) or its
// texture offset of that property (two numbers, "_MainTex" for the main texture).
Step expectMaterial(ScriptRun& run, const std::vector<Word>& args);

}  // namespace commando
