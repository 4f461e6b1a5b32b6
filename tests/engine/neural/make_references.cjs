// Computes the reference outputs of the perception models with the TensorFlow.js runtime (the
// pure-JavaScript CPU backend), on the same generated input the C++ test builds, and writes them
// as tests/engine/neural/data/<model>.reference.bin (float32, little-endian) with an index,
// references.json.
//
// Run with @tensorflow/tfjs 4.22.0 installed in a scratch folder outside the repository:
//   npm install --prefix /tmp/tfjs @tensorflow/tfjs@4.22.0
//   NODE_PATH=/tmp/tfjs/node_modules node tests/engine/neural/make_references.cjs \
//       <folder with the package's facemesh.json, iris.json, blazeface-front.json, blazeface.json,
//        selfie.json> \
//       tests/engine/neural/data
'use strict';
const fs = require('fs');
const path = require('path');
const tf = require('@tensorflow/tfjs');

// The converted file, the package's graph, the input range and the spacing of the rows and columns
// kept from picture-shaped outputs (the selfie mask is kept at every fourth pixel: 16 KB instead of 256).
const MODELS = [
    {name: 'facemesh', graph: 'facemesh.json', low: 0, high: 1, step: 1},
    {name: 'iris', graph: 'iris.json', low: 0, high: 1, step: 1},
    {name: 'blazeface', graph: 'blazeface-front.json', low: -1, high: 1, step: 1},
    {name: 'blazeface-back', graph: 'blazeface.json', low: -1, high: 1, step: 1},
    {name: 'selfie', graph: 'selfie.json', low: 0, high: 1, step: 4},
];

// The test picture: a drawn face (skin-coloured head with eyes and mouth, dark shoulders) over a
// ramp, with 4 bits of xorshift noise per value, as bytes scaled to [low, high]. The selfie model
// sees a person in it and the detector a face, so their outputs are not all zeros. Integer
// arithmetic only, so that the C++ test makes exactly the same values.
function inside(x, y, cx, cy, rx, ry) {
    const dx = x - cx;
    const dy = y - cy;
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
}

function pixelColour(x, y, w, h) {
    const at = (v, percent) => Math.floor((v * percent) / 100);
    const eye = (cx) => inside(x, y, at(w, cx), at(h, 38), at(w, 3), Math.floor((h * 15) / 1000));
    if (eye(43) || eye(57)) return [40, 30, 30];
    if (inside(x, y, at(w, 50), at(h, 53), at(w, 5), Math.floor((h * 15) / 1000))) return [150, 60, 60];
    if (inside(x, y, at(w, 50), at(h, 42), at(w, 17), at(h, 23))) return [224, 172, 140];
    if (inside(x, y, at(w, 50), at(h, 125), at(w, 40), at(h, 45))) return [40, 50, 110];
    return [Math.floor((x * 160) / w) + Math.floor((y * 96) / h), 60 + Math.floor((y * 64) / h), 120];
}

function testInput(height, width, channels, low, high) {
    const values = new Float32Array(height * width * channels);
    let state = 0x9e3779b9 >>> 0;
    let i = 0;
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const colour = pixelColour(x, y, width, height);
            for (let c = 0; c < channels; ++c) {
                state ^= state << 13;
                state >>>= 0;
                state ^= state >>> 17;
                state ^= state << 5;
                state >>>= 0;
                const byte = (colour[c] + (state >>> 28)) & 255;
                values[i++] = low + (byte / 255) * (high - low);
            }
        }
    }
    return values;
}

function ioHandler(file) {
    return {
        load: async () => {
            const json = JSON.parse(fs.readFileSync(file, 'utf8'));
            const weightSpecs = [];
            const parts = [];
            for (const group of json.weightsManifest) {
                weightSpecs.push(...group.weights);
                for (const p of group.paths) parts.push(fs.readFileSync(path.join(path.dirname(file), p)));
            }
            const all = Buffer.concat(parts);
            return {
                modelTopology: json.modelTopology,
                weightSpecs,
                weightData: all.buffer.slice(all.byteOffset, all.byteOffset + all.byteLength),
                format: json.format,
                generatedBy: json.generatedBy,
                convertedBy: json.convertedBy,
                signature: json.signature,
                userDefinedMetadata: json.userDefinedMetadata,
            };
        },
    };
}

// The kept elements of an output: all of them, or for a 4-D NHWC output every step-th row and column.
function kept(values, shape, step) {
    if (shape.length !== 4 || step === 1) return Array.from(values);
    const [, h, w, c] = shape;
    const out = [];
    for (let y = 0; y < h; y += step)
        for (let x = 0; x < w; x += step)
            for (let k = 0; k < c; ++k) out.push(values[(y * w + x) * c + k]);
    return out;
}

async function main() {
    const [modelsFolder, outFolder] = process.argv.slice(2);
    if (!modelsFolder || !outFolder) {
        console.error('usage: make_references.cjs MODELS_FOLDER OUT_FOLDER');
        process.exit(2);
    }
    await tf.setBackend('cpu');
    const index = {runtime: `@tensorflow/tfjs ${tf.version.tfjs}, backend ${tf.getBackend()}`, models: []};
    for (const m of MODELS) {
        const model = await tf.loadGraphModel(ioHandler(path.join(modelsFolder, m.graph)));
        const [, h, w, c] = model.inputs[0].shape;
        const input = tf.tensor4d(testInput(h, w, c, m.low, m.high), [1, h, w, c]);
        let outputs = model.execute(input);
        if (!Array.isArray(outputs)) outputs = [outputs];
        const entry = {name: m.name, input: [h, w, c], low: m.low, high: m.high, outputs: []};
        const data = [];
        for (let k = 0; k < outputs.length; ++k) {
            const shape = outputs[k].shape;
            const step = shape.length === 4 ? m.step : 1;
            const values = kept(outputs[k].dataSync(), shape, step);
            entry.outputs.push({name: model.outputs[k].name, shape, step, count: values.length});
            data.push(...values);
        }
        fs.writeFileSync(path.join(outFolder, `${m.name}.reference.bin`), Buffer.from(new Float32Array(data).buffer));
        index.models.push(entry);
        tf.dispose([input, ...outputs]);
    }
    fs.writeFileSync(path.join(outFolder, 'references.json'), JSON.stringify(index, null, 2) + '\n');
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
