#ifndef MW_ASSERTIONHANDLER_H
#define MW_ASSERTIONHANDLER_H

// The engine's assertions (BOOST_ASSERT built with BOOST_ENABLE_ASSERT_HANDLER) call these
// when one fails. The failure is written to the debug output and shown in red on the debug
// overlay, and the handler waits for the pause button or a touch held for two seconds
// before it returns and lets the program go on.
namespace boost {

void assertion_failed(char const* expr, char const* function, char const* file, long line);
// The message form of the same hook (BOOST_ASSERT_MSG): handled as its expression.
void assertion_failed_msg(char const* expr, char const* msg, char const* function, char const* file, long line);

} // namespace boost

#endif
