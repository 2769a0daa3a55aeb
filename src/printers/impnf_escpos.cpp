#include "printers/impnf_escpos.h"

#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "printers/dispositivos_nf.h"

#include <QSerialPort>

namespace {

QByteArray bytes(std::initializer_list<uint8_t> b) {
    QByteArray r;
    for (uint8_t x : b) r += char(x);
    return r;
}

QByteArray win1252(const QString& t) { return Codec::paraWin1252(t); }

// Takes the tag out of the line; true when it was there.
bool retire(QString& linha, const char* tag) {
    if (!linha.contains(QLatin1String(tag))) return false;
    SubstituaTexto(linha, QLatin1String(tag), QString());
    return true;
}

bool temVia(const QString& linha) {
    return linha.contains("@IDVIA") || linha.contains("@VIAE") || linha.contains("@VIAC");
}

// --- Raw bytes to a printer, as the Windows-printer unit and the Elgin on USB send them ---------

class Raw {
public:
    // The printer's device is opened for the whole print.
    explicit Raw(const QString& impressora) : saida_(DispositivoImpressoraNF(impressora)) {}

    bool aberta() const { return saida_.aberta(); }
    bool falhou() const { return saida_.falhou(); }
    void envie(const QByteArray& b) { saida_.envie(b); }

    void linha(const QString& texto, bool negrito) {
        QString t = texto.contains("http") ? texto : UpperCaseSemAcentos(texto);
        QByteArray b = frmMain().ModoProducao || frmMain().ModoServidorImpressao ? bytes({0x1B, 0x0F, 0x1B, 0x74, 0x00})
                                                                                : bytes({0x1B, 0x4D, 0x01, 0x1B, 0x74, 0x00});
        b += negrito ? bytes({0x1B, 0x45, 0x01}) + win1252(t) + bytes({0x1B, 0x45, 0x00}) : win1252(t);
        envie(b + '\n');
    }

    void codigoDaChave(const QString& chave) {
        envie(bytes({0x1B, 0x40}));
        envie(bytes({0x1B, 0x61, 0x01}));
        for (const QString& parte : {"{A" + chave.mid(0, 22), "{A" + chave.mid(22, 44)}) {
            const QByteArray p = win1252(parte);
            envie(bytes({0x1D, 0x68, 0x50, 0x1D, 0x77, 0x02, 0x1D, 0x66, 0x00, 0x1D, 0x48, 0x00, 0x1D, 0x6B, 0x49,
                         uint8_t(p.size())}) +
                  p + '\n');
        }
    }

    void qrcode(const QString& dados, uint8_t modulo) {
        const QByteArray d = win1252(dados);
        const int n = int(d.size()) + 3;
        envie(bytes({0x1B, 0x40}));
        envie(bytes({0x1B, 0x61, 0x01}));
        envie(bytes({0x1D, 0x42, 0x00, 0x00}));
        envie(bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x32, 0x00}));
        envie(bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, modulo}));
        envie(bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x30}));
        envie(bytes({0x1D, 0x28, 0x6B, uint8_t(n & 0xFF), uint8_t(n >> 8), 0x31, 0x50, 0x30}));
        envie(d);
        envie(bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30}));
        envie("\n");
    }

private:
    SaidaImpressoraNF saida_;
};

}  // namespace

// --- TP650 --------------------------------------------------------------------------------------

namespace TP650 {

QByteArray Corte() { return bytes({0x1B, 0x6D}); }
QByteArray Gaveta(uint8_t pino, uint8_t tempo) { return bytes({0x10, 0x14, 0x01, pino, tempo}); }
QByteArray CodigoBarras(const QByteArray& dados) {
    return bytes({0x1B, 0x61, 0x31, 0x1D, 0x6B, 0x49, uint8_t(dados.size() + 2), 0x7B, 0x41}) + dados;
}
QByteArray AlturaCodigoBarras(uint8_t altura) { return bytes({0x1D, 0x68, altura}); }
QByteArray QRCode(int tamanho, const QByteArray& dados) {
    const int n = int(dados.size()) + 3;
    return bytes({0x1B, 0x61, 0x31}) + bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x32, 0x00}) +
           bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, uint8_t(tamanho % 17)}) +
           bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x03}) +
           bytes({0x1D, 0x28, 0x6B, uint8_t(n & 0xFF), uint8_t(n >> 8), 0x31, 0x50, 0x30}) + dados +
           bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
}
QByteArray Texto(const QByteArray& texto) { return bytes({0x1B, 0x21, 0x00, 0x1B, 0x4D, 0x01}) + texto + bytes({0x1B, 0x4D, 0x00}); }
QByteArray TextoNegrito(const QByteArray& texto) {
    return bytes({0x1B, 0x47, 0x21, 0x00, 0x1B, 0x4D, 0x01}) + texto + bytes({0x1B, 0x4D, 0x00});
}

}  // namespace TP650

// --- Any printer fed raw bytes ------------------------------------------------------------------

uint16_t ImpNF_Control_ID::ImprimaLinhas(const QStringList& linhas, int copias) {
    const QString impressora = ImpressoraCorrente();
    QString erro;
    if (impressora.isEmpty()) erro = "Impressora não encontrada nas impressoras do windows: " + impressora;
    else if (DispositivoImpressoraNF(impressora).isEmpty()) erro = "Erro ao conectar na impressora: " + impressora;
    // A printer whose device does not open prints nothing: no success for the caller.
    Raw raw(impressora);
    if (erro.isEmpty() && !raw.aberta()) erro = "Erro ao conectar na impressora: " + impressora;
    if (!erro.isEmpty()) {
        frmMain().SystemLog("Falha ao iniciar impressora: " + erro);
        return 1;
    }
    const int w = frmMain().ColunasECF;
    raw.envie(bytes({0x1B, 0x40, 0x1B, 0x32, 0x1B, 0x74, 0x02}));
    raw.envie("\n");
    for (int copia = 1; copia <= copias; ++copia) {
        for (QString linha : linhas) {
            if (linha.contains("Consulta via")) linha += ' ';
            if (temVia(linha)) {
                raw.linha(ImpNF::SubstituaVias(linha, copia, ImpNF::ReturnColunas()), false);
                continue;
            }
            if (retire(linha, "@QRCODE")) {
                raw.qrcode(linha, 0x04);
                continue;
            }
            if (retire(linha, "@BARCODE")) {
                raw.codigoDaChave(linha);
                continue;
            }
            if (retire(linha, "@REPLICATE")) {
                raw.linha(linha, false);
                continue;
            }
            if (retire(linha, "@CORTE")) {
                raw.envie(QByteArray(4, '\n') + bytes({0x1D, 0x56, 0x00}));
                continue;
            }
            if (retire(linha, "@BOLD")) {
                raw.linha(linha, true);
                continue;
            }
            if (!linha.isEmpty()) raw.linha(linha, false);
        }
        if (copia == copias) break;
        if (frmMain().ImpressoraComGuilhotina) raw.envie(QByteArray(4, '\n') + bytes({0x1D, 0x56, 0x00}));
        else
            for (int i = 0; i < 6; ++i) raw.linha(QString(w, ' '), false);
    }
    // The printer that did not take the receipt (the operator was told) printed nothing sure.
    return raw.falhou() ? 2 : 0;
}

// --- Elgin I9 -----------------------------------------------------------------------------------

bool ImpNF_Elgin::AbraPorta() {
    EstadoMain& e = frmMain();
    BibliotecaHprt* hprt = bibliotecaHprt();
    impressora_ = nullptr;
    if (!hprt || !hprt->temFuncao("PrtPrinterCreatorW") || hprt->PrtPrinterCreatorW(impressora_, "I9") != 0) return false;
    impressoraI9_.clear();
    for (const ImpressoraInstalada& i : ImpressorasInstaladas()) {
        DefinaImpressoraCorrente(i.nome);
        if (i.nome.toUpper().contains("I9")) {
            impressoraI9_ = i.nome;
            break;
        }
    }
    const QString porta = !e.EnderecoImpressoraNF.isEmpty() ? "Net," + e.EnderecoImpressoraNF
                          : e.PortaImpressoraNF != 0      ? "COM" + QString::number(e.PortaImpressoraNF)
                                                          : QStringLiteral("USB");
    if (porta == "USB" && impressoraI9_.isEmpty()) return false;
    if (!hprt->temFuncao("PrtPortOpenW") || hprt->PrtPortOpenW(impressora_, porta) != 0) return false;
    e.PortaImpressoraNFAberta = true;
    return true;
}

uint16_t ImpNF_Elgin::ImprimaLinhas(const QStringList& linhas, int copias) {
    if (!AbraPorta()) return 1;
    EstadoMain& e = frmMain();
    BibliotecaHprt* hprt = bibliotecaHprt();
    const bool pelaBiblioteca = !e.EnderecoImpressoraNF.isEmpty() || e.PortaImpressoraNF != 0;
    Raw raw(impressoraI9_);
    const auto linha = [&](const QString& texto, bool negrito) -> int {
        if (!pelaBiblioteca) {
            raw.linha(texto, negrito);
            return 0;
        }
        if (!hprt->temFuncao("PrtPrintTextW")) return 1;
        return hprt->PrtPrintTextW(impressora_, CentralizeTexto(texto, 48), 1, negrito ? 2 : 0, 0);
    };
    const auto avance = [&](int n) {
        if (n > 0 && hprt->temFuncao("PrtFeedLine")) hprt->PrtFeedLine(impressora_, n);
    };
    const auto corte = [&] {
        if (hprt->temFuncao("PrtCutPaper")) hprt->PrtCutPaper(impressora_, 0, 5);
    };
    const auto feche = [&] {
        if (hprt->temFuncao("PrtPortClose")) hprt->PrtPortClose(impressora_);
    };
    // On USB the receipt goes as raw bytes to the Windows printer: one that does not open prints nothing.
    if (!pelaBiblioteca && !raw.aberta()) {
        feche();
        return 1;
    }
    for (int copia = 1; copia <= copias; ++copia) {
        for (QString l : linhas) {
            int resultado = 0;
            if (l.contains("Consulta via")) l += ' ';
            if (temVia(l)) {
                resultado = linha(ImpNF::SubstituaVias(l, copia, ImpNF::ReturnColunas()), false);
            } else if (retire(l, "@QRCODE")) {
                raw.qrcode(l, 0x03);
                avance(1);
            } else if (retire(l, "@BARCODE")) {
                raw.codigoDaChave(l);
            } else if (retire(l, "@REPLICATE")) {
                resultado = linha(l, false);
            } else if (retire(l, "@CORTE")) {
                if (e.EnderecoImpressoraNF != "TCP") {
                    avance(4);
                    corte();
                } else {
                    raw.envie(bytes({0x1D, 0x56, 0x41, 0x30, 0x30}));
                }
            } else if (retire(l, "@BOLD")) {
                resultado = linha(l, true);
            } else if (!l.isEmpty()) {
                resultado = linha(l, false);
            }
            // A line the printer did not take ends the receipt, on any port the library drives.
            if (resultado != 0 || (!pelaBiblioteca && raw.falhou())) {
                feche();
                return 1;
            }
        }
        if (copia == copias) break;
        if (e.ImpressoraComGuilhotina) {
            avance(2);
            corte();
        } else {
            for (int i = 0; i < 3; ++i) linha(QString(e.ColunasECF, ' '), false);
        }
    }
    feche();
    return !pelaBiblioteca && raw.falhou() ? 1 : 0;
}

void ImpNF_Elgin::AbraGaveta() {
    // The library offers no drawer command: the port opening is all this brand does.
    BibliotecaHprt* hprt = bibliotecaHprt();
    void* impressora = nullptr;
    if (!hprt || hprt->PrtPrinterCreatorW(impressora, "I9") != 0) return;
    const uint16_t porta = frmMain().PortaImpressoraNF;
    hprt->PrtPortOpenW(impressora, porta != 0 ? "COM" + QString::number(porta) : QStringLiteral("USB"));
    hprt->PrtPortClose(impressora);
}

// --- Tanca --------------------------------------------------------------------------------------

namespace {

// The Tanca's serial port, opened for one print; the open error is shown as the port reports it.
std::unique_ptr<QSerialPort> abraPortaTanca() {
    const QString nome = "COM" + QString::number(frmMain().PortaImpressoraNF);
    auto porta = std::make_unique<QSerialPort>(DispositivoImpressoraNF(nome));
    if (!porta->open(QIODevice::WriteOnly)) {
        MostreInformacao("ESerialError error raised, with message : " + porta->errorString());
        return nullptr;
    }
    porta->setBaudRate(QSerialPort::Baud9600);
    porta->setDataBits(QSerialPort::Data8);
    porta->setParity(QSerialPort::NoParity);
    porta->setStopBits(QSerialPort::OneStop);
    porta->setFlowControl(QSerialPort::HardwareControl);
    return porta;
}

// The port takes the bytes within the receipt printer's time limit, or the print has failed;
// recebidos counts what the printer took of the print so far.
bool envie(QSerialPort& porta, const QByteArray& b, qint64& recebidos) {
    const bool escrito = porta.write(b) == b.size() && porta.waitForBytesWritten(TempoLimiteImpressoraNFMs());
    recebidos += escrito ? b.size() : qMax<qint64>(0, b.size() - porta.bytesToWrite());
    if (escrito) return true;
    AviseImpressoraNFNaoRecebeu(porta.portName(), recebidos);
    return false;
}

}  // namespace

uint16_t ImpNF_Tanca::ImprimaLinhas(const QStringList& linhas, int copias) {
    const std::unique_ptr<QSerialPort> porta = abraPortaTanca();
    // Without its port nothing reaches the paper: no success for the caller.
    if (!porta) return 1;
    qint64 recebidos = 0;
    const auto envie = [&](QSerialPort& p, const QByteArray& b) { return ::envie(p, b, recebidos); };
    // A printer that stops taking bytes ends the print: the rest would only wait on it again.
    const auto envieTudo = [&](const QString& original, int copia) {
        QString l = ImpNF::SubstituaVias(UpperCaseSemAcentos(original), copia, 64);
        if (retire(l, "@QRCODE")) return envie(*porta, TP650::QRCode(4, win1252(l)));
        if (l.contains("@BARCODE") || l.contains("@CDB")) {
            retire(l, "@BARCODE");
            retire(l, "@CDB");
            for (int parte = 0; parte < 2; ++parte) {
                if (!envie(*porta, TP650::AlturaCodigoBarras(65) + TP650::CodigoBarras(win1252(l.left(22))))) return false;
                l.remove(0, 22);
            }
            return true;
        }
        if (retire(l, "@CORTE")) return envie(*porta, QByteArray(4, '\n') + TP650::Corte());
        if (retire(l, "@BOLD")) return envie(*porta, TP650::TextoNegrito(win1252(l)) + '\n');
        return envie(*porta, TP650::Texto(win1252(l) + '\n'));
    };
    for (int copia = 1; copia <= copias; ++copia)
        for (const QString& original : linhas)
            if (!envieTudo(original, copia)) return 2;
    return 0;
}

void ImpNF_Tanca::AbraGaveta() {
    qint64 recebidos = 0;
    if (const std::unique_ptr<QSerialPort> porta = abraPortaTanca()) envie(*porta, TP650::Gaveta(0, 4), recebidos);
}
