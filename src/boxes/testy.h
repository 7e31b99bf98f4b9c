// Inside the box library only: the test generators of every group, defined in testy_<group>.cpp
// and named by the registration rows in myalg_<group>.cpp.
#pragma once

#include "boxes/box_params.h"

namespace vornax {

// Boxes 11101–11121, in testy_111.cpp
void DoTest11101(TEST_PARAMS);
void DoTest11107(TEST_PARAMS);
void DoTest11114(TEST_PARAMS);
void DoTest11118(TEST_PARAMS);
void DoTest11119(TEST_PARAMS);
void DoTest11121(TEST_PARAMS);

// Boxes 11201–11217, in testy_112.cpp
void DoTest11201(TEST_PARAMS);
void DoTest11204(TEST_PARAMS);
void DoTest11205(TEST_PARAMS);
void DoTest11206(TEST_PARAMS);
void DoTest11207(TEST_PARAMS);
void DoTest11209(TEST_PARAMS);
void DoTest11212(TEST_PARAMS);
void DoTest11216(TEST_PARAMS);

// Boxes 11301–11313, in testy_113.cpp
void DoTest11301(TEST_PARAMS);
void DoTest11302(TEST_PARAMS);
void DoTest11303(TEST_PARAMS);
void DoTest11304(TEST_PARAMS);
void DoTest11311(TEST_PARAMS);
void DoTest11313(TEST_PARAMS);

// Boxes 11314–11326, in testy_113b.cpp
void DoTest11315(TEST_PARAMS);
void DoTest11316(TEST_PARAMS);

// Boxes 12101–12104, in testy_121.cpp
void DoTest12101(TEST_PARAMS);
void DoTest12104(TEST_PARAMS);

// Boxes 12201–12202, in testy_122.cpp
void DoTest12201(TEST_PARAMS);

// Boxes 21101–21116, in testy_211.cpp
void DoTest21101(TEST_PARAMS);
void DoTest21102(TEST_PARAMS);
void DoTest21108(TEST_PARAMS);
void DoTest21109(TEST_PARAMS);
void DoTest21110(TEST_PARAMS);
void DoTest21111(TEST_PARAMS);
void DoTest21112(TEST_PARAMS);
void DoTest21113(TEST_PARAMS);
void DoTest21115(TEST_PARAMS);
void DoTest21116(TEST_PARAMS);

// Boxes 21201–21210, in testy_212.cpp
void DoTest21201(TEST_PARAMS);
void DoTest21202(TEST_PARAMS);
void DoTest21204(TEST_PARAMS);
void DoTest21205(TEST_PARAMS);
void DoTest21208(TEST_PARAMS);
void DoTest21209(TEST_PARAMS);

// Boxes 21211–21219, in testy_212b.cpp
void DoTest21211(TEST_PARAMS);
void DoTest21212(TEST_PARAMS);
void DoTest21213(TEST_PARAMS);

// Box 21301, in testy_213.cpp
void DoTest21301(TEST_PARAMS);

// Boxes 22101–22107, in testy_221.cpp
void DoTest22101(TEST_PARAMS);
void DoTest22106(TEST_PARAMS);
void DoTest22107(TEST_PARAMS);

// Box 22301, in testy_223.cpp
void DoTest22301(TEST_PARAMS);

// Boxes 31101–31102, in testy_311.cpp
void DoTest31101(TEST_PARAMS);

// Boxes 31201–31202, in testy_312.cpp
void DoTest31201(TEST_PARAMS);

// Box 31301, in testy_313.cpp
void DoTest31301(TEST_PARAMS);

// Box 32101, in testy_321.cpp
void DoTest32101(TEST_PARAMS);

// Boxes 32201–32202, in testy_322.cpp
void DoTest32201(TEST_PARAMS);

// Box 32301, in testy_323.cpp
void DoTest32301(TEST_PARAMS);

}  // namespace vornax
