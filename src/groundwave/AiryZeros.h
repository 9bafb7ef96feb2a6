#pragma once

// The real zeros of Ai and of Ai', counted from the origin along the negative
// real axis (DLMF §9.9): a_k and a'_k for k = 1, 2, ... Good to 1e-12 or
// better. Pure functions: safe from any thread.
namespace kestrova::groundwave::AiryZeros {

// a_k, the k-th zero of Ai (k ≥ 1): −2.338..., −4.088...
double ofAi(int k);

// a'_k, the k-th zero of Ai' (k ≥ 1): −1.019..., −3.248...
double ofAiSlope(int k);

}  // namespace kestrova::groundwave::AiryZeros
