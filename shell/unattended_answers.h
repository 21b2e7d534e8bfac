// What each of the synchroniser's questions answers when nobody is there to answer it.
#pragma once

// Names them to the USER stand-in; called once at start-up.
void RegisterUnattendedAnswers();
