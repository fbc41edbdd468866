/*
 * Finishes error texts with a stop, comparing the last byte as unsigned.
 */
#include "platform/core/Exceptions.h"

std::string ErrorBoxText(std::string_view Message)
{
    std::string Text(Message);
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
        Text += '.';
    return Text;
}
