// The scene readers: any text is a scene or a message naming the file, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenes/large_number_demo_data.h"
#include "scenes/play_scene_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  pitfolk::PlaySceneData scene;
  // Only a refusal is examined, and its message must begin with the file name passed in. A
  // successful load needs no more than to return.
  if (!pitfolk::PlaySceneData::LoadText(text, "Main.toml", "Main", scene, error) &&
      error.rfind("Main.toml", 0) != 0) {
    std::fprintf(stderr, "message without the file: %s\n", error.c_str());
    std::abort();
  }
  pitfolk::LargeNumberDemoValues demo;
  // The second reader must earn its own message; text left by the first would begin with the wrong
  // file name.
  error.clear();
  if (!pitfolk::LargeNumberDemoData::LoadText(text, "LargeNumberDemo.toml", demo, error) &&
      error.rfind("LargeNumberDemo.toml", 0) != 0) {
    std::fprintf(stderr, "message without the file: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
