; More taglines, reached from the ALTLIST entry of TAGLINES.TAG.
A spare tagline is a tagline saved.
Some days the modem wins.
