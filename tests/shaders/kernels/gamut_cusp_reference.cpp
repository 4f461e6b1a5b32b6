// The reference's exact cusp for the test of the lanes' table: a lane unit holds only the lanes' form.
#include "qls_gamut.h"

namespace cusptabletest {

qls::float2 referenceCusp(float a, float b) { return qls::oklabCusp(a, b); }

} // namespace cusptabletest
