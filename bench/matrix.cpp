// The matrix product with its affine shortcuts against a plain 4x4 product, on the kind of matrices
// the scene graph composes (translate, rotate and scale from the identity). Both cases multiply the
// same pairs, whose products are checked to be the same first; the last line prints how many times
// faster the shortcut product is.
#include "Types.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <vector>

#include "ratio.hpp"

namespace {

const int pairCount = 256;

std::vector<Matrix4d4d> transforms() {
    std::vector<Matrix4d4d> out;
    for (int i = 0; i < pairCount + 1; i++) {
        Matrix4d4d m;
        m.loadIdentity();
        m.translate(i * 0.5f, -i * 0.25f, 3.0f);
        m.rotateZ(i * 7.0f);
        m.rotateY(i * 3.0f);
        m.rotateX(i * 11.0f);
        m.scale(1.0f + i * 0.01f, 2.0f, 0.5f);
        out.push_back(m);
    }
    return out;
}

// Every element summed over all four k, as a general-purpose 4x4 product would.
__attribute__((noinline)) Matrix4d4d plainProduct(const Matrix4d4d& a, const Matrix4d4d& b) {
    Matrix4d4d o;
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++)
            o[c * 4 + r] =
                ((a[r] * b[c * 4] + a[4 + r] * b[c * 4 + 1]) + a[8 + r] * b[c * 4 + 2]) + a[12 + r] * b[c * 4 + 3];
    return o;
}

// Every pair's product, each as four columns of four.
template <class Product>
std::vector<std::array<float, 16>> products(const std::vector<Matrix4d4d>& m, Product product) {
    std::vector<std::array<float, 16>> out;
    for (int i = 0; i < pairCount; i++) {
        const Matrix4d4d p = product(m[i], m[i + 1]);
        std::array<float, 16> elements;
        for (int e = 0; e < 16; e++) elements[e] = p[e];
        out.push_back(elements);
    }
    return out;
}

void report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * pairCount);
    state.counters["per_product"] =
        benchmark::Counter(pairCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AffineShortcutProduct(benchmark::State& state) {
    std::vector<Matrix4d4d> m = transforms();
    for (auto _ : state)
        for (int i = 0; i < pairCount; i++) {
            Matrix4d4d p = m[i] * m[i + 1];
            benchmark::DoNotOptimize(p);
        }
    report(state);
}
BENCHMARK(BM_AffineShortcutProduct);

void BM_PlainProduct(benchmark::State& state) {
    std::vector<Matrix4d4d> m = transforms();
    for (auto _ : state)
        for (int i = 0; i < pairCount; i++) {
            Matrix4d4d p = plainProduct(m[i], m[i + 1]);
            benchmark::DoNotOptimize(p);
        }
    report(state);
}
BENCHMARK(BM_PlainProduct);

}  // namespace

int main(int argc, char** argv) {
    readShortRun(argc, argv);
    const std::vector<Matrix4d4d> m = transforms();
    if (!sameResult("the products of every pair",
                    products(m, [](const Matrix4d4d& a, const Matrix4d4d& b) { return a * b; }),
                    products(m, plainProduct)))
        return 1;
    return runComparison(argc, argv, "BM_PlainProduct", "BM_AffineShortcutProduct", [](double plain, double shortcut) {
        std::printf("affine shortcut product vs plain product: %.2fx the speed (plain time / shortcut time)\n",
                    plain / shortcut);
    });
}
