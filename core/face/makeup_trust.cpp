/*
 * Turns the luma under a face into a fingerprint that can be compared, and gates the makeup on it.
 * faceSignature averages a 24 × 24 grid of bilinear samples into 8 × 8 cells over a square centred
 * on the oval's mean, then normalises them. signatureAgreement correlates a reference with a
 * frame's signature. MakeupGate::update takes that agreement, the motion estimate and the run
 * start, and returns the share of makeup to draw. It keeps its blocked state and ramp start from
 * one call to the next, one call per frame.
 */
#include "core/face/makeup_trust.h"

#include <algorithm>
#include <cmath>

namespace qlet::face {

namespace {

constexpr int kSamplesPerCell = 3; // per axis
// A spread of luma below this (0..1) is a flat surface: no detail to recognise.
constexpr float kFlatSpread = 0.01f;
constexpr double kRampSeconds = 0.15;

} // namespace

FaceSignature faceSignature(const ImagePlane& luma, const std::vector<qls::float2>& oval, float side) {
    FaceSignature signature;
    // `!(side >= 8.0f)` also refuses a NaN side; every early return leaves all cells at 0 and the
    // signature untextured.
    if (!luma.data || luma.width < 1 || luma.height < 1 || oval.empty() || !(side >= 8.0f)) return signature;
    qls::float2 center(0.0f, 0.0f);
    for (const qls::float2& p : oval)
        center = qls::float2(center.x + p.x / float(oval.size()), center.y + p.y / float(oval.size()));
    constexpr int n = kSignatureCells * kSamplesPerCell;
    for (int row = 0; row < kSignatureCells; ++row)
        for (int column = 0; column < kSignatureCells; ++column) {
            float sum = 0.0f;
            for (int j = 0; j < kSamplesPerCell; ++j)
                for (int i = 0; i < kSamplesPerCell; ++i) {
                    // Sample k of 24 per axis sits at (k + 0.5) / 24 − 0.5 of the side: k = 0
                    // gives about −0.479 and k = 23 about +0.479, so the samples stay inside the
                    // square.
                    const float u = (float(column * kSamplesPerCell + i) + 0.5f) / float(n) - 0.5f;
                    const float v = (float(row * kSamplesPerCell + j) + 0.5f) / float(n) - 0.5f;
                    sum += luma.at(qls::float2(center.x + u * side, center.y + v * side), 0);
                }
            signature.cells[std::size_t(row * kSignatureCells + column)] =
                sum / float(kSamplesPerCell * kSamplesPerCell);
        }
    float mean = 0.0f;
    for (const float c : signature.cells)
        mean += c;
    mean /= float(signature.cells.size());
    float variance = 0.0f;
    for (const float c : signature.cells)
        variance += (c - mean) * (c - mean);
    // The population standard deviation of the 64 cell means.
    const float spread = std::sqrt(variance / float(signature.cells.size()));
    signature.textured = spread >= kFlatSpread;
    // A flat square keeps its small deviations small, so it matches nothing.
    const float scale = 1.0f / std::max(spread, kFlatSpread);
    for (float& c : signature.cells)
        c = (c - mean) * scale;
    return signature;
}

float signatureAgreement(const FaceSignature& reference, const FaceSignature& frame) {
    if (!reference.textured) return 1.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < reference.cells.size(); ++i)
        sum += reference.cells[i] * frame.cells[i];
    // Both signatures are normalised to unit spread, so the mean product is their correlation. A
    // flat frame's cells are small deviations divided by 0.01, which keeps the sum near 0.
    return std::clamp(sum / float(reference.cells.size()), -1.0f, 1.0f);
}

float MakeupGate::update(double time, const FaceEvidence& evidence) {
    // A changed run start restarts the ramp from 0; the first call only records the run.
    if (runStart_ && *runStart_ != evidence.runStart) rampStart_ = time;
    runStart_ = evidence.runStart;
    const bool moved =
        evidence.agreement < kLeastAgreement || evidence.unsupportedMotion > kMostUnsupportedMotion;
    if (moved) {
        // Only the first blocked frame sets blockedAt_, so unblocking waits for landmarks at least
        // as new as the frame where the face first moved.
        if (!blocked_) blockedAt_ = time;
        blocked_ = true;
        return 0.0f;
    }
    if (blocked_) {
        if (evidence.meshTime < blockedAt_) return 0.0f;
        blocked_ = false;
        rampStart_ = time;
    }
    // 0.075 s after rampStart_ gives 0.5. The starting rampStart_ of −1e9 gives 1 at once on the
    // first frame.
    return float(std::clamp((time - rampStart_) / kRampSeconds, 0.0, 1.0));
}

} // namespace qlet::face
