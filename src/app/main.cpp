/*
 * Hands the command line to Run, whose result becomes the exit code.
 */
#include "app/Application.h"

int main(int argc, char** argv) { return Quillmere::App::Run(argc, argv); }
