// The end-to-end test client's picture and behaviour, shared by the client
// (e2e_client.cpp) and the tests that read its window and screenshots.
//
// Picture, on colour 0, redrawn every frame:
//   row TEST_E2E_FRAME_ROW, x = 0..31: bit x of TGL_frame(), white when set;
//   row TEST_E2E_BUTTON_ROW + b, x = 0..7: bit x of TGL_buttonPressed(b), green;
//   row TEST_E2E_SAVE_ROW + j, x = 0..31: bit j of TGL_load(x), red;
//   pixel TEST_E2E_EXTENSION_X/Y: blue while TGL_extension("") answers "";
//   below row 20: a circle, a line and a box that change with every frame, so
//   that two frames never look alike and Scale2x has edges and diagonals.
// Behaviour:
//   UP, DOWN, LEFT, RIGHT just pressed start sounds 0, 1, 2, 3;
//   A just pressed adds 1 to save byte 0; B just pressed stores save byte 0
//   unchanged (which must write nothing);
//   TGL_loop returns 0 in the frame in which C has been held
//   TEST_E2E_END_HOLD frames.
// Icon (TGL_clientIcon): TEST_E2E_ICON_SIDE pixels square, colour
// TEST_e2eIconColor(x, y) at (x, y).
#ifndef E2E_CLIENT_H
#define E2E_CLIENT_H

#define TEST_E2E_FRAME_ROW 0
#define TEST_E2E_FRAME_BITS 32
#define TEST_E2E_BUTTON_ROW 2
#define TEST_E2E_SAVE_ROW 10
#define TEST_E2E_EXTENSION_X 63
#define TEST_E2E_EXTENSION_Y 0
#define TEST_E2E_END_HOLD 10

#define TEST_E2E_FRAME_COLOR 0xFF
#define TEST_E2E_BUTTON_COLOR 0x1C
#define TEST_E2E_SAVE_COLOR 0xE0
#define TEST_E2E_EXTENSION_COLOR 0x03

#define TEST_E2E_ICON_SIDE 24
// A different colour in each of the icon's pixels of a row, rows apart.
#define TEST_e2eIconColor(x, y) ((unsigned char)((x)*10 + (y)*3))

#endif
