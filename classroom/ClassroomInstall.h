#pragma once

// Lets the Tool menu's commands open the classroom screen tools and grab
// the screen.
void installClassroom();
