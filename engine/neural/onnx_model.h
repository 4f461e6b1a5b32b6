// Neural models read from ONNX files and run with OpenCV's DNN module on the CPU.
#pragma once

#include "engine/neural/neural_model.h"

#include <filesystem>
#include <memory>

namespace qlet::neural {

// Loads the ONNX model in `file`: one float input of fixed shape [1, C, H, W] (the picture goes in as
// H × W × C and is rearranged here), outputs in the file's output order. The model is run once on a
// blank picture before it is returned, so a file OpenCV cannot run fails here rather than on the first
// frame. Returns nullptr with the reason in `error` when the file is missing, unreadable, truncated,
// not an ONNX model, or has no picture-shaped input. Each model object owns its own network: use one
// per thread. The first load sets OpenCV's process-wide thread pool to half the CPU cores.
std::unique_ptr<NeuralModel> loadOnnxModel(const std::filesystem::path& file, tavrilo::text::Message& error);

} // namespace qlet::neural
