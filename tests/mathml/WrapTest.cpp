#include "MathMLFixture.h"
