// A neural network that one queue runs: one picture in, its output tensors out. Each analysis owns
// its models; a model is never shared between threads.
#pragma once

#include "platform/text/message.h"

#include <span>
#include <vector>

namespace qlet::neural {

// One output: its shape and its values in the graph's own element order (channels last).
struct Tensor {
    std::vector<int> shape;
    std::vector<float> values;
};

class NeuralModel {
public:
    virtual ~NeuralModel() = default;

    // The picture the model takes: height × width × channels floats, row by row with the channels
    // of a pixel side by side, already scaled to the range the model expects.
    virtual int inputWidth() const = 0;
    virtual int inputHeight() const = 0;
    virtual int inputChannels() const = 0;

    // Runs the model on `input` (inputHeight() × inputWidth() × inputChannels() values). The outputs
    // come in the graph's output order. False, with the reason in `error`, when it cannot run.
    virtual bool run(std::span<const float> input, std::vector<Tensor>& outputs,
                     tavrilo::text::Message& error) = 0;
};

} // namespace qlet::neural
