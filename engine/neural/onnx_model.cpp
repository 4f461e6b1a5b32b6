#include "engine/neural/onnx_model.h"

#include "platform/files/files.h"

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace qlet::neural {

namespace text = tavrilo::text;
using text::Message;

namespace {

// OpenCV does not tell a network's input shape or its outputs in the file's order, so the few fields
// needed are read from the ONNX file's protocol-buffer encoding directly.
class ProtoReader {
public:
    explicit ProtoReader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }

    // The next field's number and wire type; false at a malformed tag.
    bool next(std::uint32_t& field, std::uint32_t& wireType) {
        std::uint64_t tag = 0;
        if (!varint(tag) || (tag >> 3) == 0 || (tag >> 3) > 0x1fffffff) return false;
        field = static_cast<std::uint32_t>(tag >> 3);
        wireType = static_cast<std::uint32_t>(tag & 7);
        return true;
    }

    bool varint(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos_ >= bytes_.size()) return false;
            const auto byte = static_cast<std::uint8_t>(bytes_[pos_++]);
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }

    bool bytes(std::string_view& value) {
        std::uint64_t length = 0;
        if (!varint(length) || length > bytes_.size() - pos_) return false;
        value = bytes_.substr(pos_, length);
        pos_ += length;
        return true;
    }

    bool skip(std::uint32_t wireType) {
        std::uint64_t ignored = 0;
        std::string_view ignoredBytes;
        switch (wireType) {
        case 0:
            return varint(ignored);
        case 1:
            return advance(8);
        case 2:
            return bytes(ignoredBytes);
        case 5:
            return advance(4);
        default:
            return false; // groups are not used by ONNX
        }
    }

private:
    bool advance(std::size_t n) {
        if (n > bytes_.size() - pos_) return false;
        pos_ += n;
        return true;
    }

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Calls `onField(field, wireType, reader)` for every field of a message; the callback reads the field
// or returns std::nullopt to have it skipped. False when the message is malformed.
template <typename OnField> bool forEachField(std::string_view message, OnField onField) {
    ProtoReader reader(message);
    while (!reader.atEnd()) {
        std::uint32_t field = 0;
        std::uint32_t wireType = 0;
        if (!reader.next(field, wireType)) return false;
        const std::optional<bool> handled = onField(field, wireType, reader);
        if (handled.has_value()) {
            if (!*handled) return false;
        } else if (!reader.skip(wireType)) {
            return false;
        }
    }
    return true;
}

struct ValueInfo {
    std::string name;
    int elementType = 0;       // 1: float
    std::vector<int64_t> dims; // -1 for a named or unknown dimension
};

using Field = std::optional<bool>; // what a field callback did: read it (ok or not), or leave it

// A length-delimited field `number` read into `message`; std::nullopt for any other field.
Field subMessage(std::uint32_t field, std::uint32_t wire, std::uint32_t number, ProtoReader& r,
                 std::string_view& message) {
    if (field != number || wire != 2) return std::nullopt;
    return r.bytes(message);
}

// TensorShapeProto.Dimension: dim_value (1) or dim_param (2).
bool readDimension(std::string_view message, int64_t& value) {
    value = -1;
    return forEachField(message, [&](std::uint32_t field, std::uint32_t wire, ProtoReader& r) -> Field {
        if (field != 1 || wire != 0) return std::nullopt;
        std::uint64_t v = 0;
        if (!r.varint(v)) return false;
        value = v > 0 && v < (std::uint64_t{1} << 62) ? static_cast<int64_t>(v) : -1;
        return true;
    });
}

// TypeProto.Tensor: elem_type (1) and shape (2), a TensorShapeProto of dims (1).
bool readTensorType(std::string_view message, ValueInfo& info) {
    return forEachField(message, [&](std::uint32_t field, std::uint32_t wire, ProtoReader& r) -> Field {
        if (field == 1 && wire == 0) {
            std::uint64_t type = 0;
            if (!r.varint(type)) return false;
            info.elementType = static_cast<int>(type);
            return true;
        }
        std::string_view shape;
        const Field read = subMessage(field, wire, 2, r, shape);
        if (read != true) return read;
        return forEachField(shape, [&](std::uint32_t f, std::uint32_t w, ProtoReader& d) -> Field {
            std::string_view dimension;
            const Field got = subMessage(f, w, 1, d, dimension);
            if (got != true) return got;
            int64_t value = -1;
            if (!readDimension(dimension, value)) return false;
            info.dims.push_back(value);
            return true;
        });
    });
}

// ValueInfoProto: name (1) and type (2), a TypeProto whose tensor_type is field 1.
bool readValueInfo(std::string_view message, ValueInfo& info) {
    return forEachField(message, [&](std::uint32_t field, std::uint32_t wire, ProtoReader& r) -> Field {
        std::string_view value;
        if (subMessage(field, wire, 1, r, value) == true) {
            info.name = std::string(value);
            return true;
        }
        if (field == 1 && wire == 2) return false; // the name could not be read
        const Field read = subMessage(field, wire, 2, r, value);
        if (read != true) return read;
        return forEachField(value, [&](std::uint32_t f, std::uint32_t w, ProtoReader& t) -> Field {
            std::string_view tensorType;
            const Field got = subMessage(f, w, 1, t, tensorType);
            if (got != true) return got;
            return readTensorType(tensorType, info);
        });
    });
}

struct GraphInfo {
    std::vector<ValueInfo> inputs; // without the initializers some exporters also list as inputs
    std::vector<ValueInfo> outputs;
};

// ModelProto.graph (7): GraphProto with initializer (5, a TensorProto named by field 8), input (11)
// and output (12).
bool readGraphInfo(std::string_view model, GraphInfo& info) {
    std::string_view graph;
    bool haveGraph = false;
    const bool modelOk =
        forEachField(model, [&](std::uint32_t field, std::uint32_t wire, ProtoReader& r) -> Field {
            const Field read = subMessage(field, wire, 7, r, graph);
            haveGraph = haveGraph || read == true;
            return read;
        });
    if (!modelOk || !haveGraph) return false;

    std::vector<ValueInfo> inputs;
    std::set<std::string, std::less<>> initializers;
    const bool graphOk =
        forEachField(graph, [&](std::uint32_t field, std::uint32_t wire, ProtoReader& r) -> Field {
            if (wire != 2 || (field != 5 && field != 11 && field != 12)) return std::nullopt;
            std::string_view message;
            if (!r.bytes(message)) return false;
            if (field == 5) {
                return forEachField(message, [&](std::uint32_t f, std::uint32_t w, ProtoReader& t) -> Field {
                    std::string_view name;
                    const Field got = subMessage(f, w, 8, t, name);
                    if (got == true) initializers.emplace(name);
                    return got;
                });
            }
            ValueInfo value;
            if (!readValueInfo(message, value)) return false;
            (field == 11 ? inputs : info.outputs).push_back(std::move(value));
            return true;
        });
    if (!graphOk) return false;
    for (ValueInfo& input : inputs)
        if (!initializers.contains(input.name)) info.inputs.push_back(std::move(input));
    return true;
}

std::string shapeText(const std::vector<int64_t>& dims) {
    std::string text = "[";
    for (std::size_t i = 0; i < dims.size(); ++i) {
        if (i > 0) text += ", ";
        text += dims[i] < 0 ? std::string("?") : std::to_string(dims[i]);
    }
    return text + "]";
}

class OnnxModel final : public NeuralModel {
public:
    OnnxModel(cv::dnn::Net net, int width, int height, int channels, std::vector<std::string> outputNames,
              std::vector<std::vector<int64_t>> outputShapes)
        : net_(std::move(net)), width_(width), height_(height), channels_(channels),
          outputNames_(std::move(outputNames)), outputShapes_(std::move(outputShapes)) {
        const int shape[4] = {1, channels_, height_, width_};
        blob_.create(4, shape, CV_32F);
    }

    int inputWidth() const override { return width_; }
    int inputHeight() const override { return height_; }
    int inputChannels() const override { return channels_; }

    bool run(std::span<const float> input, std::vector<Tensor>& outputs, Message& error) override {
        const std::size_t expected = static_cast<std::size_t>(width_) * height_ * channels_;
        if (input.size() != expected) {
            error = Message(QT_TRANSLATE_NOOP("Message", "the model takes %1 × %2 × %3 = %4 values, not %5"),
                            text::number(height_), text::number(width_), text::number(channels_),
                            text::number(static_cast<long long>(expected)),
                            text::number(static_cast<long long>(input.size())));
            return false;
        }
        // H × W × C in, planes of C × H × W for the network.
        float* planes = blob_.ptr<float>();
        const std::size_t plane = static_cast<std::size_t>(width_) * height_;
        for (std::size_t p = 0; p < plane; ++p)
            for (int c = 0; c < channels_; ++c)
                planes[c * plane + p] = input[p * channels_ + c];
        try {
            net_.setInput(blob_);
            net_.forward(results_, outputNames_);
        } catch (const cv::Exception& e) {
            error =
                Message(QT_TRANSLATE_NOOP("Message", "the model could not run: %1"), text::name(e.what()));
            return false;
        }
        if (results_.size() != outputNames_.size()) {
            error = Message(QT_TRANSLATE_NOOP("Message", "the model gave %1 outputs instead of %2"),
                            text::number(static_cast<long long>(results_.size())),
                            text::number(static_cast<long long>(outputNames_.size())));
            return false;
        }
        outputs.resize(results_.size());
        for (std::size_t i = 0; i < results_.size(); ++i) {
            const cv::Mat& result = results_[i];
            if (result.type() != CV_32F || !result.isContinuous()) {
                error = Message(QT_TRANSLATE_NOOP("Message", "output %1 is not a continuous float tensor"),
                                text::name(outputNames_[i]));
                return false;
            }
            Tensor& out = outputs[i];
            // The file's declared shape when it fits (OpenCV may drop or merge unit dimensions).
            const std::vector<int64_t>& declared = outputShapes_[i];
            int64_t declaredTotal = declared.empty() ? -1 : 1;
            for (int64_t d : declared)
                declaredTotal = d > 0 && declaredTotal > 0 ? declaredTotal * d : -1;
            out.shape.clear();
            if (declaredTotal == static_cast<int64_t>(result.total())) {
                for (int64_t d : declared)
                    out.shape.push_back(static_cast<int>(d));
            } else {
                for (int d = 0; d < result.dims; ++d)
                    out.shape.push_back(result.size[d]);
            }
            const float* values = result.ptr<float>();
            out.values.assign(values, values + result.total());
        }
        return true;
    }

private:
    cv::dnn::Net net_;
    int width_;
    int height_;
    int channels_;
    std::vector<std::string> outputNames_;
    std::vector<std::vector<int64_t>> outputShapes_;
    cv::Mat blob_;
    std::vector<cv::Mat> results_;
};

} // namespace

std::unique_ptr<NeuralModel> loadOnnxModel(const std::filesystem::path& file, Message& error) {
    // Every reason names the file first.
    const auto fail = [&file, &error](Message reason) {
        error = Message(QT_TRANSLATE_NOOP("Message", "model %1: %2"), text::path(file), std::move(reason));
        return nullptr;
    };
    const tavrilo::platform::ReadResult read = tavrilo::platform::readFile(file);
    if (!read.ok)
        return fail(read.missing ? Message(QT_TRANSLATE_NOOP("Message", "the file does not exist"))
                                 : read.error);
    GraphInfo graph;
    if (read.bytes.empty() || !readGraphInfo(read.bytes, graph))
        return fail(Message(QT_TRANSLATE_NOOP("Message", "not an ONNX model, or the file is truncated")));
    if (graph.inputs.size() != 1)
        return fail(Message(QT_TRANSLATE_NOOP("Message", "it has %1 inputs; one picture is expected"),
                            text::number(static_cast<long long>(graph.inputs.size()))));
    const ValueInfo& input = graph.inputs.front();
    const std::vector<int64_t>& d = input.dims;
    constexpr int64_t maxSide = 4096;
    if (input.elementType != 1 || d.size() != 4 || d[0] != 1 || d[1] < 1 || d[1] > 4 || d[2] < 1 ||
        d[2] > maxSide || d[3] < 1 || d[3] > maxSide) {
        return fail(
            Message(QT_TRANSLATE_NOOP("Message", "its input %1 %2 is not one fixed-size float picture "
                                                 "[1, channels (1 to 4), height, width]"),
                    text::name(input.name), text::name(shapeText(d))));
    }
    if (graph.outputs.empty()) return fail(Message(QT_TRANSLATE_NOOP("Message", "it has no outputs")));
    std::vector<std::string> outputNames;
    std::vector<std::vector<int64_t>> outputShapes;
    for (const ValueInfo& output : graph.outputs) {
        outputNames.push_back(output.name);
        outputShapes.push_back(output.dims);
    }

    // OpenCV's thread pool serves the whole process. The models are small and run on queues of their
    // own beside the frame path: on one thread each they take 4-18 ms (benchmarks/perception), and a
    // pool's workers, which spin between the layers of a network, only add processor time that grows with
    // the machine's cores (on eight cores four threads cost perception four times the time of one, for a
    // network a few milliseconds faster). So every OpenCV loop runs on its caller.
    static std::once_flag threadsChosen;
    std::call_once(threadsChosen, [] { cv::setNumThreads(1); });

    cv::dnn::Net net;
    try {
        net = cv::dnn::readNetFromONNX(read.bytes.data(), read.bytes.size());
    } catch (const cv::Exception& e) {
        return fail(Message(QT_TRANSLATE_NOOP("Message", "OpenCV cannot load it: %1"), text::name(e.what())));
    }
    if (net.empty()) return fail(Message(QT_TRANSLATE_NOOP("Message", "OpenCV cannot load it")));
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);

    auto model =
        std::make_unique<OnnxModel>(std::move(net), static_cast<int>(d[3]), static_cast<int>(d[2]),
                                    static_cast<int>(d[1]), std::move(outputNames), std::move(outputShapes));
    // One run on a blank picture: shape errors inside the network show here, and the first frame
    // does not pay for OpenCV's set-up.
    std::vector<Tensor> outputs;
    Message runError;
    const std::vector<float> blank(static_cast<std::size_t>(d[1] * d[2] * d[3]), 0.0f);
    if (!model->run(blank, outputs, runError)) return fail(std::move(runError));
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const std::vector<int64_t>& declared = graph.outputs[i].dims;
        const bool known = !declared.empty() &&
                           std::all_of(declared.begin(), declared.end(), [](int64_t v) { return v > 0; });
        if (!known) continue;
        int64_t total = 1;
        for (int64_t v : declared)
            total *= v;
        if (total != static_cast<int64_t>(outputs[i].values.size()))
            return fail(
                Message(QT_TRANSLATE_NOOP("Message", "output %1 has %2 values, but the file declares %3"),
                        text::name(graph.outputs[i].name),
                        text::number(static_cast<long long>(outputs[i].values.size())),
                        text::name(shapeText(declared))));
    }
    return model;
}

} // namespace qlet::neural
