#pragma once
// The switches that make the simulated fiscal printer fail, kept in FALHAS.INI in its folder so
// that a test can set them while the printer runs as its own program. The file is looked for
// before every command (while the folder is unchanged since it was found missing, it still is) and
// read again whenever its text changed; counters start over then.
#include <QByteArray>
#include <QString>

struct ConfiguracaoFalhasECF {
    bool erro = false;          // every command is refused ("COMANDO NÃO EXECUTADO")
    bool semResposta = false;   // nothing answers: the printer is off or unplugged
    int nak = 0;                // the next n answers are NAK (a frame the printer refused)
    bool fimPapel = false;      // out of paper: printing commands are refused
    bool poucoPapel = false;    // near the end of the roll
    int atrasoMs = 0;           // every answer waits that long
    int atrasoNoComando = 0;    // with atrasoMs: only the n-th command from now waits (0: every one)
    int falharNoComando = 0;    // the n-th command from now on is refused
    int semRespostaNoComando = 0;  // the n-th command from now on gets no answer
    bool excecao = false;       // the in-process library raises instead of answering
    // Noise on the serial line before every answer: "STX" a stray STX byte, "NAK" a stray NAK
    // byte, "CORTE" the first half of the answer, cut, then the whole answer. The in-process
    // libraries that answer in buffers: "CORTE" fills only the first half of a buffer, "LIXO"
    // fills it with letters where the answer has digits, "ENORME" turns its first number into
    // nines, nineteen at least (a buffer keeps what fits): a total no till could hold.
    // "ANTERIOR", "INTOCADO", "VAZIO" and "OUTRO": the library answers success without this
    // call's answer (see LigacaoECFSimulado::respostaLida).
    QString ruido;
    // The serial line only. repeticaoMs: every answer is sent again that long after it (a copy
    // left on the line); pausaPedacosMs: every answer goes in pieces of a few bytes, that long
    // apart; semDados: answers keep their status bytes and lose their data (the Elgin library's
    // download of the memories is taken and writes no file); respondaComo: the
    // printer executes this command ("|35|03|") in place of each one it gets and answers that
    // under the frame it got.
    int repeticaoMs = 0;
    int pausaPedacosMs = 0;
    bool semDados = false;
    QString respondaComo;
    // The files of a reading the in-process libraries write: "CORTE" its last line loses its end
    // and the half after it, "NUL" its first line holds a NUL byte, "CR" a carriage return of its own.
    QString arquivo;
};

// The bytes of a reading file as the file switch leaves them.
QByteArray DefeitoNoArquivo(const QString& defeito, QByteArray bytes);

// An in-process library's answer as the noise switch leaves it (see ruido).
QString RuidoNaResposta(const QString& ruido, QString resposta);

enum class FalhaComandoECF { Nenhuma, Erro, SemResposta, NAK };

// Writes the switches for the printer kept in pasta (all off removes the file).
bool GraveFalhasECF(const QString& pasta, const ConfiguracaoFalhasECF& falhas);

class FalhasECF {
public:
    // Reads the switches again when the file changed, counts the command and says what to play.
    // semMudanca: the folder is as it was when the file was last found missing, so it still is.
    FalhaComandoECF proxima(const QString& pasta, bool semMudanca = false);
    // The last look found no file (an empty one is a file: it may be written in place).
    bool ausente() const { return lido_ && ausente_; }
    // One NAK answered: the count goes down. False when none was pending.
    bool consumaNAK();
    // The switches as the file has them now, no command counted (a library's own step).
    const ConfiguracaoFalhasECF& releia(const QString& pasta) {
        leia(pasta, false);
        return c_;
    }
    const ConfiguracaoFalhasECF& atuais() const { return c_; }
    // How long the answer to the command last counted waits.
    int atrasoDaResposta() const {
        return c_.atrasoNoComando == 0 || c_.atrasoNoComando == contados_ ? c_.atrasoMs : 0;
    }

private:
    void leia(const QString& pasta, bool semMudanca);
    QString pasta_;
    QByteArray nome_;   // the file's name as the system takes it
    QByteArray texto_;
    bool lido_ = false;
    bool ausente_ = false;
    ConfiguracaoFalhasECF c_;
    int contados_ = 0;
};
