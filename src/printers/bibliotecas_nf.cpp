#include "printers/bibliotecas_nf.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "printers/dispositivos_nf.h"

#include <QFile>
#include <QRegularExpression>

#include <array>
#include <memory>

namespace {

QByteArray bytes(std::initializer_list<uint8_t> b) {
    QByteArray r;
    for (uint8_t x : b) r += char(x);
    return r;
}

QByteArray qrcode(const QByteArray& dados) {
    const int n = int(dados.size()) + 3;
    return bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x32, 0x00}) +
           bytes({0x1D, 0x28, 0x6B, uint8_t(n & 0xFF), uint8_t(n >> 8), 0x31, 0x50, 0x30}) + dados +
           bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
}

QByteArray code128(const QByteArray& dados) {
    return bytes({0x1D, 0x6B, 0x49, uint8_t(dados.size())}) + dados;
}

// A text line, bold when asked; the line breaks after the bold is off, so the next line is plain.
QByteArray linhaTexto(const QString& texto, bool negrito) {
    QByteArray t = Codec::paraWin1252(texto);
    qsizetype quebras = 0;
    while (t.endsWith('\n')) {
        t.chop(1);
        ++quebras;
    }
    if (negrito && !t.isEmpty()) t = bytes({0x1B, 0x45, 0x01}) + t + bytes({0x1B, 0x45, 0x00});
    return t + QByteArray(quebras, '\n');
}

const QByteArray Corte = bytes({0x1D, 0x56, 0x00});
const QByteArray Gaveta = bytes({0x1B, 0x70, 0x00, 0x19, 0xFA});

// The device a library reaches by a port text: a printer or port IMPRESSORAS.INI names, a
// network address as "NET,<address>", "USB" as the current printer.
QString dispositivoDaPorta(const QString& porta) {
    if (porta.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0) return DispositivoImpressoraNF(ImpressoraCorrente());
    QString d = DispositivoImpressoraNF(porta);
    if (d.isEmpty()) d = DispositivoImpressoraNF(QStringLiteral("NET,") + porta);
    return d;
}

// A port the stand-ins hold open between the library's open and close calls; every write within
// the receipt printer's time limit.
class Porta {
public:
    bool abra(const QString& porta) {
        saida_.reset();
        auto saida = std::make_unique<SaidaImpressoraNF>(dispositivoDaPorta(porta));
        if (saida->aberta()) saida_ = std::move(saida);
        return aberta();
    }
    void feche() { saida_.reset(); }
    bool aberta() const { return saida_ != nullptr; }
    bool envie(const QByteArray& b) const { return saida_ && saida_->envie(b); }

private:
    std::unique_ptr<SaidaImpressoraNF> saida_;
};

class BematechDispositivo final : public BibliotecaBematech {
public:
    int ConfiguraModeloImpressora(int) override { return 1; }
    int IniciaPorta(const QString& porta) override { return porta_.abra(porta) ? 1 : 0; }
    int FechaPorta() override {
        porta_.feche();
        return 1;
    }
    int FormataTX(const QString& texto, int, int, int, int, int negrito) override {
        return porta_.envie(linhaTexto(texto, negrito != 0)) ? 1 : 0;
    }
    int ConfiguraCodigoBarras(int, int, int, int, int) override { return 1; }
    int ImprimeCodigoQRCODE(int, int, int, int, int, const QString& dados) override {
        return porta_.envie(qrcode(Codec::paraWin1252(dados))) ? 1 : 0;
    }
    int ImprimeCodigoBarrasCODE128(const QString& dados) override {
        return porta_.envie(code128(Codec::paraWin1252(dados))) ? 1 : 0;
    }
    int AcionaGuilhotina(int) override { return porta_.envie(Corte) ? 1 : 0; }
    int ComandoTX(const QByteArray& comando, int tamanho) override {
        // The drawer command of the unit (ESC v n) is the printer's pulse.
        if (comando.startsWith(bytes({0x1B, 0x76}))) return porta_.envie(Gaveta) ? 1 : 0;
        return porta_.envie(comando.left(tamanho)) ? 1 : 0;
    }

private:
    Porta porta_;
};

class DarumaDispositivo final : public BibliotecaDaruma {
public:
    bool temFuncao(const char*) const override { return true; }
    int eDefinirProduto_Daruma(const QString&) override { return 1; }
    int regAlterarValor_Daruma(const QString& chave, const QString& valor) override {
        if (chave.compare(QLatin1String("DUAL\\PortaComunicacao"), Qt::CaseInsensitive) == 0) porta_ = valor;
        return 1;
    }
    int eBuscarPortaVelocidade_DUAL_DarumaFramework() override { return dispositivoDaPorta(porta_).isEmpty() ? 0 : 1; }
    int iImprimirTexto_DUAL_DarumaFramework(const QString& texto, int) override {
        return envie(EscPosDaMarcacao(texto));
    }
    int iAcionarGaveta_DUAL_DarumaFramework() override { return envie(Gaveta); }

private:
    int envie(const QByteArray& b) {
        Porta p;
        return p.abra(porta_) && p.envie(b) ? 1 : 0;
    }
    QString porta_;
};

class EpsonDispositivo final : public BibliotecaEpson {
public:
    bool temFuncao(const char*) const override { return true; }
    int IniciaPorta(const QString& porta) override { return porta_.abra(porta) ? 1 : 0; }
    int FechaPorta() override {
        porta_.feche();
        return 1;
    }
    int ConfiguraCodigoBarras(int, int, int, int, int) override { return 1; }
    int ImprimeTextoTag(const QString& texto) override { return porta_.envie(EscPosDaMarcacao(texto)) ? 1 : 0; }
    // The drawer goes through the port the last print used.
    int AcionaGaveta() override { return porta_.envie(Gaveta) ? 1 : 0; }

private:
    Porta porta_;
};

// The Sweda library finds its port in Conversor.ini of the program folder ("PORTA =COMn").
class SwedaDispositivo final : public BibliotecaSweda {
public:
    bool temFuncao(const char*) const override { return true; }
    int SI300_eBuscarPortaVelocidade() override { return porta_.abra(portaConversor()) ? 1 : 0; }
    int SI300_iImprimirTexto(const QString& texto, int) override { return porta_.envie(EscPosDaMarcacao(texto)) ? 1 : 0; }
    int SI300_iAcionarGaveta() override {
        Porta p;
        return p.abra(portaConversor()) && p.envie(Gaveta) ? 1 : 0;
    }

private:
    static QString portaConversor() {
        QFile f(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("Conversor.ini")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        for (const QByteArray& linha : f.readAll().split('\n')) {
            const QString l = Codec::deWin1252(linha).trimmed();
            if (l.startsWith(QLatin1String("PORTA "), Qt::CaseInsensitive) && l.contains(u'='))
                return l.mid(l.indexOf(u'=') + 1).trimmed();
        }
        return {};
    }
    Porta porta_;
};

class UranoDispositivo final : public BibliotecaUrano {
public:
    int AbreSocket(const QString& endereco, int) override { return porta_.abra(endereco) ? 7 : -10; }
    int AbrePortaSerial(const QString& porta, int) override { return porta_.abra(porta) ? 1 : -8; }
    int FechaSocket() override { return fecha(); }
    int FechaPortaSerial() override { return fecha(); }
    int ImprimeTexto(const QString& texto, int, int, int, int negrito) override {
        return envie(linhaTexto(texto.endsWith(u'\n') ? texto : texto + u'\n', negrito != 0));
    }
    int ImprimeCodigoQRCODE(int, int, int, int, const QString& dados) override {
        return envie(qrcode(Codec::paraWin1252(dados)));
    }
    int ImprimeCode128_C(const QString& dados, int, int, int) override {
        return envie(code128(Codec::paraWin1252(QString(dados).remove(u','))));
    }
    int AcionaGuilhotina() override { return envie(Corte); }
    int Abre_Gaveta() override { return envie(Gaveta); }

private:
    int fecha() {
        porta_.feche();
        return 1;
    }
    int envie(const QByteArray& b) { return porta_.envie(b) ? 1 : 0; }
    Porta porta_;
};

struct Bibliotecas {
    BematechDispositivo bematech;
    DarumaDispositivo daruma;
    EpsonDispositivo epson;
    SwedaDispositivo sweda;
    UranoDispositivo urano;
    BibliotecaBematech* bematechInstalada = nullptr;
    BibliotecaDaruma* darumaInstalada = nullptr;
    BibliotecaEpson* epsonInstalada = nullptr;
    BibliotecaSweda* swedaInstalada = nullptr;
    BibliotecaUrano* uranoInstalada = nullptr;
    std::array<bool, 8> ausentes{};
};

Bibliotecas& bibliotecas() {
    static Bibliotecas b;
    return b;
}

template <class B>
B* escolha(B* instalada, B& padrao, int marca) {
    if (bibliotecas().ausentes[size_t(marca)]) return nullptr;
    return instalada ? instalada : &padrao;
}

}  // namespace

BibliotecaBematech* bibliotecaBematech() {
    return escolha<BibliotecaBematech>(bibliotecas().bematechInstalada, bibliotecas().bematech, 0);
}
BibliotecaDaruma* bibliotecaDaruma() {
    return escolha<BibliotecaDaruma>(bibliotecas().darumaInstalada, bibliotecas().daruma, 1);
}
BibliotecaEpson* bibliotecaEpson() {
    return escolha<BibliotecaEpson>(bibliotecas().epsonInstalada, bibliotecas().epson, 2);
}
BibliotecaSweda* bibliotecaSweda() {
    return escolha<BibliotecaSweda>(bibliotecas().swedaInstalada, bibliotecas().sweda, 3);
}
BibliotecaUrano* bibliotecaUrano() {
    return escolha<BibliotecaUrano>(bibliotecas().uranoInstalada, bibliotecas().urano, 6);
}
void instaleBibliotecaBematech(BibliotecaBematech* b) { bibliotecas().bematechInstalada = b; }
void instaleBibliotecaDaruma(BibliotecaDaruma* b) { bibliotecas().darumaInstalada = b; }
void instaleBibliotecaEpson(BibliotecaEpson* b) { bibliotecas().epsonInstalada = b; }
void instaleBibliotecaSweda(BibliotecaSweda* b) { bibliotecas().swedaInstalada = b; }
void instaleBibliotecaUrano(BibliotecaUrano* b) { bibliotecas().uranoInstalada = b; }
void definaBibliotecaNFAusente(int marca, bool ausente) {
    if (marca >= 0 && marca < int(bibliotecas().ausentes.size())) bibliotecas().ausentes[size_t(marca)] = ausente;
}

QByteArray EscPosDaMarcacao(const QString& texto) {
    static const QRegularExpression elemento(QStringLiteral("<(/?)([a-z0-9]+)>"));
    // Elements whose content is a setting of the library, not text to print.
    static const QStringList comValor = {QStringLiteral("lmodulo"), QStringLiteral("correcao"),
                                         QStringLiteral("altbarras"), QStringLiteral("largbarras"),
                                         QStringLiteral("cespl")};
    QByteArray saida;
    bool fimDeLinha = false;  // a line just ended: the line break that follows it is the same one
    const auto textoLivre = [&](const QString& t) {
        for (const QChar c : t) {
            if (c == u'\n') {
                if (!fimDeLinha) saida += '\n';
                fimDeLinha = false;
                continue;
            }
            if (c == u'\r') continue;
            saida += Codec::paraWin1252(QString(c));
            fimDeLinha = false;
        }
    };
    qsizetype pos = 0;
    QRegularExpressionMatchIterator it = elemento.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() < pos) continue;
        textoLivre(texto.mid(pos, m.capturedStart() - pos));
        pos = m.capturedEnd();
        const bool fecha = !m.captured(1).isEmpty();
        const QString nome = m.captured(2);
        const auto conteudo = [&]() {
            const QString fim = QStringLiteral("</") + nome + u'>';
            const qsizetype f = texto.indexOf(fim, pos);
            const QString c = f < 0 ? texto.mid(pos) : texto.mid(pos, f - pos);
            pos = f < 0 ? texto.size() : f + fim.size();
            return c;
        };
        if (fecha) {
            if (nome == QLatin1String("b")) saida += bytes({0x1B, 0x45, 0x00});
            else if (nome == QLatin1String("ce")) saida += bytes({0x1B, 0x61, 0x00});
            else if (nome == QLatin1String("c") && !fimDeLinha) {
                saida += '\n';
                fimDeLinha = true;
            }
            continue;
        }
        if (comValor.contains(nome)) {
            conteudo();
        } else if (nome == QLatin1String("b")) {
            saida += bytes({0x1B, 0x45, 0x01});
        } else if (nome == QLatin1String("ce")) {
            saida += bytes({0x1B, 0x61, 0x01});
        } else if (nome == QLatin1String("gui")) {
            saida += Corte;
            fimDeLinha = true;
        } else if (nome == QLatin1String("qrcode") || nome == QLatin1String("code128")) {
            QString dados = conteudo();
            static const QRegularExpression ajustes(QStringLiteral("<(lmodulo|correcao)>[^<]*</\\1>|</?[a-z0-9]+>"));
            dados.remove(ajustes);
            const QByteArray d = Codec::paraWin1252(dados);
            saida += nome == QLatin1String("qrcode") ? qrcode(d) : code128(d);
            fimDeLinha = true;
        }
        // Any other element ("<c>", "<tc>", "<e>", "<fe>", sizes) changes nothing a receipt shows.
        it = elemento.globalMatch(texto, pos);
    }
    textoLivre(texto.mid(pos));
    return saida;
}
