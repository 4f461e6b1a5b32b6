#!/usr/bin/python3
"""Converts a TensorFlow.js graph model (model.json + weight files) to ONNX that OpenCV 4.6 DNN loads.

    /usr/bin/python3 convert_tfjs_graph.py MODEL.json OUT.onnx

Only the operators the perception models use are known; any other stops the conversion with its name.
The ONNX graph works in NCHW: its one input is [1, C, H, W]. Its outputs keep the TF graph's order,
names and shapes, and their elements come in TF's channels-last order (4-D outputs end in a
Transpose back to NHWC, and a Reshape of a 4-D tensor is preceded by one).
Writes OUT.onnx only when the whole conversion succeeded (a temporary beside it, then a rename).
"""

import base64
import json
import math
import os
import sys
import tempfile

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 11
NHWC_TO_NCHW = [0, 3, 1, 2]
NCHW_TO_NHWC = [0, 2, 3, 1]


class ConversionError(Exception):
    pass


def _dtype(name):
    table = {"float32": np.float32, "int32": np.int32, "bool": np.bool_}
    if name not in table:
        raise ConversionError(f"unsupported weight type {name}")
    return table[name]


def read_weights(model_dir, manifest):
    """The weights by name, as numpy arrays; float16 and quantized weights are widened to float32."""
    weights = {}
    for group in manifest:
        data = b""
        for path in group["paths"]:
            with open(os.path.join(model_dir, path), "rb") as f:
                data += f.read()
        offset = 0
        for w in group["weights"]:
            shape = [int(d) for d in w["shape"]]
            count = int(np.prod(shape)) if shape else 1
            quant = w.get("quantization")
            if quant is None:
                dtype = _dtype(w["dtype"])
                size = count * np.dtype(dtype).itemsize
                values = np.frombuffer(data, dtype=dtype, count=count, offset=offset)
            elif quant["dtype"] == "float16":
                size = count * 2
                values = np.frombuffer(data, dtype=np.float16, count=count, offset=offset).astype(np.float32)
            elif quant["dtype"] in ("uint8", "uint16"):
                qtype = np.uint8 if quant["dtype"] == "uint8" else np.uint16
                size = count * np.dtype(qtype).itemsize
                q = np.frombuffer(data, dtype=qtype, count=count, offset=offset).astype(np.float32)
                values = (q * np.float32(quant["scale"]) + np.float32(quant["min"])).astype(_dtype(w["dtype"]))
            else:
                raise ConversionError(f"unsupported weight quantization {quant['dtype']} of {w['name']}")
            if offset + size > len(data):
                raise ConversionError(f"the weight files end before weight {w['name']}")
            weights[w["name"]] = values.reshape(shape).copy()
            offset += size
    return weights


def _attr_ints(node, key):
    return [int(i) for i in node.get("attr", {}).get(key, {}).get("list", {}).get("i", [])]


def _attr_str(node, key, default=""):
    s = node.get("attr", {}).get(key, {}).get("s")
    return base64.b64decode(s).decode() if s is not None else default


def _attr_strs(node, key):
    return [base64.b64decode(s).decode() for s in node.get("attr", {}).get(key, {}).get("list", {}).get("s", [])]


def _attr_bool(node, key):
    return bool(node.get("attr", {}).get(key, {}).get("b", False))


def _same_pads(size, kernel, stride, dilation=1):
    """TF "SAME" padding of one axis: (before, after), the larger half after."""
    out = math.ceil(size / stride)
    total = max((out - 1) * stride + (kernel - 1) * dilation + 1 - size, 0)
    return total // 2, total - total // 2


def _conv_out(size, kernel, stride, padding, dilation=1):
    if padding == "SAME":
        return math.ceil(size / stride)
    return (size - (kernel - 1) * dilation - 1) // stride + 1


def _broadcast(a, b):
    rank = max(len(a), len(b))
    a = [1] * (rank - len(a)) + list(a)
    b = [1] * (rank - len(b)) + list(b)
    out = []
    for x, y in zip(a, b):
        if x != y and x != 1 and y != 1:
            raise ConversionError(f"shapes {a} and {b} do not broadcast")
        out.append(max(x, y))
    return out


class Converter:
    def __init__(self, model_json_path):
        with open(model_json_path, "r", encoding="utf-8") as f:
            model = json.load(f)
        if model.get("format") != "graph-model" or "modelTopology" not in model:
            raise ConversionError("not a TensorFlow.js graph model")
        self.nodes = {n["name"]: n for n in model["modelTopology"]["node"]}
        self.order = [n["name"] for n in model["modelTopology"]["node"]]
        self.weights = read_weights(os.path.dirname(os.path.abspath(model_json_path)), model["weightsManifest"])
        # TF.js takes the signature from the user-defined metadata first, then the model's own.
        signature = (model.get("userDefinedMetadata") or {}).get("signature") or model.get("signature")
        if signature and signature.get("outputs"):
            self.outputs = [v.get("name", k).split(":")[0] for k, v in signature["outputs"].items()]
        else:
            consumed = {self._source(i)[0] for n in self.nodes.values() for i in n.get("input", [])}
            self.outputs = [n for n in self.order if n not in consumed and self.nodes[n]["op"] != "Const"]
        self.shapes = {}  # TF (NHWC) shape of every node output
        self.onnx_nodes = []
        self.initializers = []
        self.names = set()

    @staticmethod
    def _source(name):
        name = name.lstrip("^")
        if ":" in name:
            node, index = name.rsplit(":", 1)
            return node, int(index)
        return name, 0

    def const(self, name):
        node_name, _ = self._source(name)
        node = self.nodes.get(node_name)
        if node is None or node["op"] != "Const" or node_name not in self.weights:
            raise ConversionError(f"{name} should be a constant")
        return self.weights[node_name]

    def is_const(self, name):
        node = self.nodes.get(self._source(name)[0])
        return node is not None and node["op"] == "Const"

    def shape(self, name):
        node_name, _ = self._source(name)
        if node_name not in self.shapes:
            self._visit(node_name)
        return self.shapes[node_name]

    def fresh(self, base):
        name = base
        n = 1
        while name in self.names or name in self.nodes:
            name = f"{base}__{n}"
            n += 1
        self.names.add(name)
        return name

    def add_init(self, base, array):
        name = self.fresh(base)
        self.initializers.append(numpy_helper.from_array(np.ascontiguousarray(array), name))
        return name

    def emit(self, op, inputs, outputs, **attrs):
        # OpenCV names a layer after its node; naming nodes after their first output keeps both unique.
        self.onnx_nodes.append(helper.make_node(op, inputs, outputs, name=outputs[0], **attrs))

    # --- per operator -------------------------------------------------------------------------

    def _visit(self, name):
        # Iterative post-order walk so deep graphs do not hit Python's recursion limit.
        stack = [(name, False)]
        while stack:
            current, ready = stack.pop()
            if current in self.shapes:
                continue
            node = self.nodes.get(current)
            if node is None:
                raise ConversionError(f"the graph refers to a missing node {current}")
            inputs = [self._source(i)[0] for i in node.get("input", []) if not i.startswith("^")]
            if not ready:
                stack.append((current, True))
                stack.extend((i, False) for i in inputs if i not in self.shapes)
                continue
            self.shapes[current] = self._convert(node)

    def _convert(self, node):
        op = node["op"]
        name = node["name"]
        inputs = [i for i in node.get("input", []) if not i.startswith("^")]
        handler = getattr(self, "_op_" + op, None)
        if handler is None:
            raise ConversionError(f"operator {op} (node {name}) is not supported")
        return handler(node, name, inputs)

    def _op_Const(self, node, name, inputs):
        if name not in self.weights:
            raise ConversionError(f"constant {name} has no weights")
        return list(self.weights[name].shape)

    def _op_Placeholder(self, node, name, inputs):
        dims = node["attr"]["shape"]["shape"]["dim"]
        shape = [int(d.get("size", -1)) for d in dims]
        shape = [1 if d < 0 else d for d in shape]
        if len(shape) != 4 or shape[0] != 1 or any(d <= 0 for d in shape):
            raise ConversionError(f"input {name} is not one fixed-size picture: {shape}")
        self.input_name = name
        self.input_shape = shape
        return shape

    def _tensor(self, name):
        """The ONNX name of a TF tensor, making an initializer when it is a constant."""
        node_name, index = self._source(name)
        if index != 0:
            raise ConversionError(f"output {index} of {node_name} is not supported")
        if self.is_const(name):
            value = self.const(name)
            if value.ndim == 4:
                value = value.transpose(NHWC_TO_NCHW)
            return self.add_init(node_name + "__const", value)
        return node_name

    def _conv(self, name, x, filt, bias, strides, dilations, padding, group, out_name):
        shape = self.shape(x)
        kh, kw = filt.shape[2], filt.shape[3]
        if padding == "SAME":
            top, bottom = _same_pads(shape[1], kh, strides[1], dilations[1])
            left, right = _same_pads(shape[2], kw, strides[2], dilations[2])
        elif padding == "VALID":
            top = bottom = left = right = 0
        else:
            raise ConversionError(f"padding {padding} of {name} is not supported")
        ins = [self._tensor(x), self.add_init(name + "__weights", filt.astype(np.float32))]
        if bias is not None:
            ins.append(self.add_init(name + "__bias", bias.astype(np.float32)))
        self.emit("Conv", ins, [out_name], kernel_shape=[kh, kw], strides=[strides[1], strides[2]],
                  dilations=[dilations[1], dilations[2]], pads=[top, left, bottom, right], group=group)
        out_h = _conv_out(shape[1], kh, strides[1], padding, dilations[1])
        out_w = _conv_out(shape[2], kw, strides[2], padding, dilations[2])
        return [shape[0], out_h, out_w, filt.shape[0]]

    def _check_nhwc(self, node):
        if _attr_str(node, "data_format", "NHWC") != "NHWC":
            raise ConversionError(f"{node['name']}: only NHWC is supported")

    def _op_Conv2D(self, node, name, inputs, bias=None, out_name=None):
        self._check_nhwc(node)
        filt = self.const(inputs[1]).transpose(3, 2, 0, 1)  # HWIO -> OIHW
        strides = _attr_ints(node, "strides") or [1, 1, 1, 1]
        dilations = _attr_ints(node, "dilations") or [1, 1, 1, 1]
        return self._conv(name, inputs[0], filt, bias, strides, dilations, _attr_str(node, "padding"), 1,
                          out_name or name)

    def _op__FusedConv2D(self, node, name, inputs):
        fused = _attr_strs(node, "fused_ops")
        if not fused or fused[0] != "BiasAdd":
            raise ConversionError(f"{name}: fused operations {fused} are not supported")
        bias = self.const(inputs[2])
        activation = fused[1:]
        conv_out = self.fresh(name + "__conv") if activation else name
        shape = self._op_Conv2D(node, name, inputs[:2], bias, conv_out)
        if activation == ["Relu"]:
            self.emit("Relu", [conv_out], [name])
        elif activation == ["Relu6"]:
            self._relu6(conv_out, name)
        elif activation == ["Prelu"]:
            self._prelu(conv_out, inputs[3], name)
        elif activation:
            raise ConversionError(f"{name}: fused activation {activation} is not supported")
        return shape

    def _op_DepthwiseConv2dNative(self, node, name, inputs):
        self._check_nhwc(node)
        filt = self.const(inputs[1])  # [kh, kw, in, multiplier]
        kh, kw, channels, mult = filt.shape
        # Grouped convolution with one group per input channel: [in * mult, 1, kh, kw].
        weights = filt.reshape(kh, kw, channels * mult).transpose(2, 0, 1).reshape(channels * mult, 1, kh, kw)
        strides = _attr_ints(node, "strides") or [1, 1, 1, 1]
        dilations = _attr_ints(node, "dilations") or [1, 1, 1, 1]
        return self._conv(name, inputs[0], weights, None, strides, dilations, _attr_str(node, "padding"),
                          channels, name)

    def _op_Conv2DBackpropInput(self, node, name, inputs):
        self._check_nhwc(node)
        out_shape = [int(v) for v in self.const(inputs[0])]
        filt = self.const(inputs[1])  # [kh, kw, out, in]
        x = inputs[2]
        shape = self.shape(x)
        kh, kw = filt.shape[0], filt.shape[1]
        strides = _attr_ints(node, "strides") or [1, 1, 1, 1]
        padding = _attr_str(node, "padding")
        pads = []
        adjust = []
        for axis, k in ((1, kh), (2, kw)):
            s = strides[axis]
            if padding == "SAME":
                before, after = _same_pads(out_shape[axis], k, s)
            else:
                before = after = 0
            natural = s * (shape[axis] - 1) + k - before - after
            extra = out_shape[axis] - natural
            if extra < 0 or extra >= s:
                raise ConversionError(f"{name}: output size {out_shape[axis]} cannot be reached")
            pads.append((before, after))
            adjust.append(extra)
        weights = filt.transpose(3, 2, 0, 1).astype(np.float32)  # [in, out, kh, kw]
        self.emit("ConvTranspose", [self._tensor(x), self.add_init(name + "__weights", weights)], [name],
                  kernel_shape=[kh, kw], strides=[strides[1], strides[2]],
                  pads=[pads[0][0], pads[1][0], pads[0][1], pads[1][1]], output_padding=adjust)
        return out_shape

    def _prelu(self, x, alpha_name, out):
        alpha = self.const(alpha_name).astype(np.float32).reshape(-1)
        self.emit("PRelu", [x, self.add_init(out + "__slope", alpha.reshape(-1, 1, 1))], [out])

    def _op_Prelu(self, node, name, inputs):
        shape = self.shape(inputs[0])
        if len(shape) != 4:
            raise ConversionError(f"{name}: Prelu of a {len(shape)}-D tensor is not supported")
        self._prelu(self._tensor(inputs[0]), inputs[1], name)
        return shape

    def _relu6(self, x, out):
        # OpenCV 4.6 reads Clip's bounds only from the attributes of the opset-6 form.
        self.emit("Clip", [x], [out], min=0.0, max=6.0)

    def _op_Relu6(self, node, name, inputs):
        self._relu6(self._tensor(inputs[0]), name)
        return self.shape(inputs[0])

    def _unary(self, onnx_op):
        def handler(node, name, inputs):
            self.emit(onnx_op, [self._tensor(inputs[0])], [name])
            return self.shape(inputs[0])
        return handler

    def __getattr__(self, attr):
        unary = {"_op_Relu": "Relu", "_op_Sigmoid": "Sigmoid", "_op_Identity": "Identity"}
        if attr in unary:
            return self._unary(unary[attr])
        raise AttributeError(attr)

    def _binary_operand(self, name, other_shape):
        """An operand of a broadcasting operation; constants against a 4-D tensor become NCHW."""
        if not self.is_const(name):
            return self._tensor(name)
        value = self.const(name).astype(np.float32)
        if len(other_shape) == 4:
            value = value.reshape([1] * (4 - value.ndim) + list(value.shape)).transpose(NHWC_TO_NCHW)
            # A per-channel constant keeps the [C, 1, 1] form OpenCV maps to a channel-wise layer.
            if value.shape[0] == 1 and value.shape[2] == 1 and value.shape[3] == 1 and value.shape[1] > 1:
                value = value.reshape(-1, 1, 1)
            elif value.size == 1:
                value = value.reshape([])
        return self.add_init(self._source(name)[0] + "__const", value)

    def _binary(self, onnx_op):
        def handler(node, name, inputs):
            a, b = inputs
            sa, sb = self.shape(a), self.shape(b)
            if len(sa) != len(sb) and not (self.is_const(a) or self.is_const(b)):
                raise ConversionError(f"{name}: broadcasting tensors of different rank is not supported")
            out = _broadcast(sa, sb)
            self.emit(onnx_op, [self._binary_operand(a, sb), self._binary_operand(b, sa)], [name])
            return out
        return handler

    def _op_Add(self, node, name, inputs):
        return self._binary("Add")(node, name, inputs)

    _op_AddV2 = _op_Add

    def _op_Mul(self, node, name, inputs):
        return self._binary("Mul")(node, name, inputs)

    def _op_AddN(self, node, name, inputs):
        shapes = [self.shape(i) for i in inputs]
        if any(s != shapes[0] for s in shapes):
            raise ConversionError(f"{name}: AddN of different shapes")
        self.emit("Sum", [self._tensor(i) for i in inputs], [name])
        return shapes[0]

    def _pool(self, node, name, inputs, onnx_op):
        self._check_nhwc(node)
        shape = self.shape(inputs[0])
        ksize = _attr_ints(node, "ksize")
        strides = _attr_ints(node, "strides")
        padding = _attr_str(node, "padding")
        if padding == "SAME":
            top, bottom = _same_pads(shape[1], ksize[1], strides[1])
            left, right = _same_pads(shape[2], ksize[2], strides[2])
        else:
            top = bottom = left = right = 0
        attrs = dict(kernel_shape=[ksize[1], ksize[2]], strides=[strides[1], strides[2]],
                     pads=[top, left, bottom, right])
        if onnx_op == "AveragePool":
            attrs["count_include_pad"] = 0  # TF averages over the real pixels only
        self.emit(onnx_op, [self._tensor(inputs[0])], [name], **attrs)
        return [shape[0], _conv_out(shape[1], ksize[1], strides[1], padding),
                _conv_out(shape[2], ksize[2], strides[2], padding), shape[3]]

    def _op_MaxPool(self, node, name, inputs):
        return self._pool(node, name, inputs, "MaxPool")

    def _op_AvgPool(self, node, name, inputs):
        return self._pool(node, name, inputs, "AveragePool")

    def _op_Pad(self, node, name, inputs):
        shape = self.shape(inputs[0])
        paddings = self.const(inputs[1]).astype(np.int64)
        if len(shape) != 4 or paddings.shape != (4, 2):
            raise ConversionError(f"{name}: only 4-D Pad is supported")
        nchw = paddings[NHWC_TO_NCHW]
        pads = np.concatenate([nchw[:, 0], nchw[:, 1]])
        self.emit("Pad", [self._tensor(inputs[0]), self.add_init(name + "__pads", pads)], [name], mode="constant")
        return [d + int(p[0]) + int(p[1]) for d, p in zip(shape, paddings)]

    def _op_Reshape(self, node, name, inputs):
        shape = self.shape(inputs[0])
        target = [int(v) for v in self.const(inputs[1])]
        total = int(np.prod(shape))
        if target.count(-1) > 1:
            raise ConversionError(f"{name}: more than one unknown dimension")
        if -1 in target:
            known = int(np.prod([d for d in target if d != -1]))
            target[target.index(-1)] = total // known
        if int(np.prod(target)) != total:
            raise ConversionError(f"{name}: cannot reshape {shape} to {target}")
        source = self._tensor(inputs[0])
        if len(shape) == 4:
            # Back to NHWC first so the elements keep TF's order.
            nhwc = self.fresh(name + "__nhwc")
            self.emit("Transpose", [source], [nhwc], perm=NCHW_TO_NHWC)
            source = nhwc
        if len(target) == 4:
            nhwc_out = self.fresh(name + "__reshaped")
            self.emit("Reshape", [source, self.add_init(name + "__shape", np.array(target, np.int64))], [nhwc_out])
            self.emit("Transpose", [nhwc_out], [name], perm=NHWC_TO_NCHW)
        else:
            self.emit("Reshape", [source, self.add_init(name + "__shape", np.array(target, np.int64))], [name])
        return target

    def _op_ResizeBilinear(self, node, name, inputs):
        shape = self.shape(inputs[0])
        size = [int(v) for v in self.const(inputs[1])]
        if _attr_bool(node, "align_corners"):
            raise ConversionError(f"{name}: align_corners is not supported")
        mode = "half_pixel" if _attr_bool(node, "half_pixel_centers") else "asymmetric"
        scales = np.array([1.0, 1.0, size[0] / shape[1], size[1] / shape[2]], np.float32)
        roi = self.add_init(name + "__roi", np.array([], np.float32))
        self.emit("Resize", [self._tensor(inputs[0]), roi, self.add_init(name + "__scales", scales)], [name],
                  mode="linear", coordinate_transformation_mode=mode)
        return [shape[0], size[0], size[1], shape[3]]

    def _op_ConcatV2(self, node, name, inputs):
        axis = int(self.const(inputs[-1]))
        tensors = inputs[:-1]
        shapes = [self.shape(t) for t in tensors]
        rank = len(shapes[0])
        if axis < 0:
            axis += rank
        out = list(shapes[0])
        out[axis] = sum(s[axis] for s in shapes)
        onnx_axis = NHWC_TO_NCHW.index(axis) if rank == 4 else axis
        self.emit("Concat", [self._tensor(t) for t in tensors], [name], axis=onnx_axis)
        return out

    # --- the whole graph ----------------------------------------------------------------------

    def convert(self):
        for name in self.outputs:
            if name not in self.nodes:
                raise ConversionError(f"output {name} is not in the graph")
            self.shape(name)
        if not hasattr(self, "input_name"):
            raise ConversionError("the graph has no input")
        graph_outputs = []
        final_nodes = []
        for name in self.outputs:
            shape = self.shapes[name]
            out_name = self.fresh(name.replace("/", "_") + "_output")
            if len(shape) == 4:
                final_nodes.append(helper.make_node("Transpose", [name], [out_name], name=out_name, perm=NCHW_TO_NHWC))
            else:
                final_nodes.append(helper.make_node("Identity", [name], [out_name], name=out_name))
            graph_outputs.append(helper.make_tensor_value_info(out_name, TensorProto.FLOAT, shape))
        n, h, w, c = self.input_shape
        graph_input = helper.make_tensor_value_info(self.input_name, TensorProto.FLOAT, [n, c, h, w])
        graph = helper.make_graph(self.onnx_nodes + final_nodes, "graph", [graph_input], graph_outputs,
                                  self.initializers)
        model = helper.make_model(graph, producer_name="tavrilo-convert_tfjs_graph",
                                  opset_imports=[helper.make_opsetid("", OPSET)])
        model.ir_version = 6
        return model


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source, target = argv[1], argv[2]
    try:
        model = Converter(source).convert()
        data = model.SerializeToString()
    except (ConversionError, OSError, ValueError, KeyError, json.JSONDecodeError) as e:
        print(f"convert_tfjs_graph: {source}: {e}", file=sys.stderr)
        return 1
    folder = os.path.dirname(os.path.abspath(target))
    fd, temporary = tempfile.mkstemp(prefix=".convert-", suffix=".onnx.tmp", dir=folder)
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(temporary, 0o644)
        os.replace(temporary, target)
    except OSError as e:
        os.unlink(temporary)
        print(f"convert_tfjs_graph: cannot write {target}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
