#!/usr/bin/python3
"""Writes the small ONNX files the loader tests use into tests/engine/neural/data:

  small.onnx          input [1, 2, 3, 4] (2 channels, 3 rows, 4 columns); outputs in this order:
                      "mixed"  [1, 3, 4, 3]: a 1×1 convolution, out[c] = sum_i W[c][i] * in[i] + b[c], moved to NHWC;
                      "plain"  [1, 2, 3, 4]: the input plus one, left in NCHW.
  flat_input.onnx     input [1, 8] (not a picture).
  open_size.onnx      input [N, 3, 8, 8] (the batch size is left open).
  wrong_output.onnx   input [1, 1, 2, 2], Relu, but the output is declared as [1, 5].
  square_colour.onnx  input [1, 3, 128, 128], Relu: a picture the face models take, with outputs none expects.
  mismatched.onnx     input [1, 1, 2, 2] times a 5 × 3 matrix: it loads, but cannot run.
  unloadable.onnx     input [1, 1, 2, 2] reshaped to [1, 3]: OpenCV refuses it while loading.

    /usr/bin/python3 tests/engine/neural/make_small_models.py tests/engine/neural/data
"""

import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

# Weights of "mixed" (the test repeats them to compute its golden values).
WEIGHTS = np.array([[1.0, 0.0], [0.5, -2.0], [0.0, 3.0]], np.float32)
BIAS = np.array([0.25, 0.0, -1.0], np.float32)


def model(graph):
    m = helper.make_model(graph, producer_name="tavrilo-tests", opset_imports=[helper.make_opsetid("", 11)])
    m.ir_version = 6
    onnx.checker.check_model(m)
    return m


def small():
    x = helper.make_tensor_value_info("picture", TensorProto.FLOAT, [1, 2, 3, 4])
    nodes = [
        helper.make_node("Conv", ["picture", "w", "b"], ["conv"], name="conv", kernel_shape=[1, 1]),
        helper.make_node("Transpose", ["conv"], ["mixed"], name="mixed", perm=[0, 2, 3, 1]),
        helper.make_node("Add", ["picture", "one"], ["plain"], name="plain"),
    ]
    inits = [
        numpy_helper.from_array(WEIGHTS.reshape(3, 2, 1, 1), "w"),
        numpy_helper.from_array(BIAS, "b"),
        numpy_helper.from_array(np.array(1.0, np.float32), "one"),
    ]
    outputs = [
        helper.make_tensor_value_info("mixed", TensorProto.FLOAT, [1, 3, 4, 3]),
        helper.make_tensor_value_info("plain", TensorProto.FLOAT, [1, 2, 3, 4]),
    ]
    return model(helper.make_graph(nodes, "small", [x], outputs, inits))


def relu(name, input_shape, output_shape):
    x = helper.make_tensor_value_info("x", TensorProto.FLOAT, input_shape)
    y = helper.make_tensor_value_info("y", TensorProto.FLOAT, output_shape)
    return model(helper.make_graph([helper.make_node("Relu", ["x"], ["y"], name="y")], name, [x], [y]))


def constant_node(name, operator, constant, output_shape):
    """`x` [1, 1, 2, 2] through `operator` with a constant second operand."""
    x = helper.make_tensor_value_info("x", TensorProto.FLOAT, [1, 1, 2, 2])
    y = helper.make_tensor_value_info("y", TensorProto.FLOAT, output_shape)
    return model(helper.make_graph([helper.make_node(operator, ["x", "c"], ["y"], name="y")], name, [x], [y],
                                   [numpy_helper.from_array(constant, "c")]))


def main(folder):
    files = {
        "small.onnx": small(),
        "flat_input.onnx": relu("flat_input", [1, 8], [1, 8]),
        "open_size.onnx": relu("open_size", ["N", 3, 8, 8], ["N", 3, 8, 8]),
        "wrong_output.onnx": relu("wrong_output", [1, 1, 2, 2], [1, 5]),
        "square_colour.onnx": relu("square_colour", [1, 3, 128, 128], [1, 3, 128, 128]),
        "mismatched.onnx": constant_node("mismatched", "MatMul", np.ones((5, 3), np.float32), [1, 1, 2, 3]),
        "unloadable.onnx": constant_node("unloadable", "Reshape", np.array([1, 3], np.int64), [1, 3]),
    }
    for name, m in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(m.SerializeToString())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "data"))
