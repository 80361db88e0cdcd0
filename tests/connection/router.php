<?php
// Router of the PHP test servers. A test lays out the answer to a path in
// files under answers/ beside this script: answers/<path> holds the body,
// <path>.status the status code, <path>.location a Location header,
// <path>.length asks for a Content-Length header, and <path>.once removes the
// answer after it has been served. A path without an answer gets 404.
// Every request is appended to requests.log as the path, a tab and the
// names of the request headers.
$path = parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH);
file_put_contents(__DIR__ . '/requests.log',
    $path . "\t" . implode(',', array_keys(getallheaders())) . "\n", FILE_APPEND | LOCK_EX);

$answer = __DIR__ . '/answers' . $path;
if (strpos($path, '..') !== false || !is_file($answer)) {
    http_response_code(404);
    echo "no answer laid out for $path";
    return true;
}
$status = is_file("$answer.status") ? (int)file_get_contents("$answer.status") : 200;
http_response_code($status);
if (is_file("$answer.location"))
    header('Location: ' . file_get_contents("$answer.location"));
header('Content-Type: text/xml; charset=UTF-8');
if (is_file("$answer.length"))
    header('Content-Length: ' . filesize($answer));
readfile($answer);
if (is_file("$answer.once"))
    unlink($answer);
return true;
