/* open
 var a = 0x1F; // c
*/ typeof @cc_on "s\"x" /* */ */
