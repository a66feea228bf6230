*( CLOSING.CMD - ends the day: the order count, a clean copy of the
   database and a backup )
OUTPUT closing.lst
SELECT COUNT(*) FROM ORDERS
OUTPUT SCREEN
RELOAD SHOP
ZIP ROLLOUT backup.bat
EXIT
