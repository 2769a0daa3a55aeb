#include "printers/impnf_bibliotecas.h"

#include "common/caminhos.h"
#include "common/desktop.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "printers/bibliotecas_nf.h"

#include <QFile>

namespace {

// Takes the tag out of the line; true when it was there.
bool retire(QString& linha, const char* tag) {
    if (!linha.contains(QLatin1String(tag))) return false;
    SubstituaTexto(linha, QLatin1String(tag), QString());
    return true;
}

// The copy tags: "@IDVIA" drops the line when one copy is printed; every label tag becomes its
// label. False when the line is dropped; rotulo tells that the line held one.
bool troqueRotulos(QString& linha, int copia, int copias, bool& rotulo) {
    rotulo = false;
    if (linha.contains(QLatin1String("@IDVIA"))) {
        if (copias == 1) return false;
        rotulo = true;
    }
    if (linha.contains(QLatin1String("@VIAE")) || linha.contains(QLatin1String("@VIAC"))) rotulo = true;
    if (rotulo) linha = ImpNF::SubstituaVias(linha, copia, ImpNF::ReturnColunas());
    return true;
}

QString portaCOM() { return QStringLiteral("COM") + QString::number(frmMain().PortaImpressoraNF); }

// "COM" + number, or "USB" for port 0.
QString portaCOMouUSB() { return frmMain().PortaImpressoraNF != 0 ? portaCOM() : QStringLiteral("USB"); }

bool modoProducao() { return frmMain().ModoProducao || frmMain().ModoServidorImpressao; }

bool comanda(const QStringList& linhas) {
    return UpperCaseAcentuado(linhas.join(u'\n')).contains(QLatin1String("MESA/COMANDA"));
}

}  // namespace

// --- Bematech -----------------------------------------------------------------------------------

bool ImpNF_Bematech::AbraPorta() {
    EstadoMain& e = frmMain();
    BibliotecaBematech* b = bibliotecaBematech();
    if (!b) return false;
    b->ConfiguraModeloImpressora(e.ModeloBematechNF);
    const QString porta = !e.EnderecoImpressoraNF.isEmpty() ? e.EnderecoImpressoraNF : portaCOMouUSB();
    if (b->IniciaPorta(porta) != 1) return false;
    e.PortaImpressoraNFAberta = true;
    return true;
}

uint16_t ImpNF_Bematech::ImprimaLinhas(const QStringList& linhas, int copias) {
    if (!AbraPorta()) return 1;
    BibliotecaBematech* b = bibliotecaBematech();
    const EstadoMain& e = frmMain();
    uint16_t resultado = 0;
    for (int copia = 1; copia <= copias; ++copia) {
        bool tentouDeNovo = false;  // one new opening per copy
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            QString l = linhas[i];
            bool negrito = retire(l, "@BOLD");
            bool rotulo = false;
            if (!troqueRotulos(l, copia, copias, rotulo)) continue;
            negrito = negrito || rotulo;
            if (retire(l, "@QRCODE")) {
                b->ConfiguraCodigoBarras(162, 2, 0, 0, 194);
                b->ImprimeCodigoQRCODE(1, 4, 0, 10, 1, l);
                continue;
            }
            if (retire(l, "@CORTE")) {
                b->AcionaGuilhotina(0);
                continue;
            }
            if (l.contains(QLatin1String("@BARCODE")) || l.contains(QLatin1String("@CDB"))) {
                retire(l, "@BARCODE");
                retire(l, "@CDB");
                b->ConfiguraCodigoBarras(100, 0, 0, 1, 1);
                if (b->ImprimeCodigoBarrasCODE128(l) != 1) resultado = 2;
                continue;
            }
            const QString texto = UpperCaseSemAcentos(l);
            const int resposta = modoProducao()
                                     ? b->FormataTX(texto + u'\n', 3, 0, 0, 0, negrito ? 1 : 0)
                                     : b->FormataTX(QStringLiteral("\x1B\x33\x05\x1B\x74\x02") + texto + u'\n', 1, 0, 0,
                                                    0, negrito ? 1 : 0);
            if (resposta == 1) continue;
            resultado = 3;
            if (tentouDeNovo) {
                b->FechaPorta();
                return 3;
            }
            // The port is opened again and the same line printed once more.
            tentouDeNovo = true;
            if (!AbraPorta()) return 1;
            --i;
        }
        if (copia == copias) break;
        if (e.ImpressoraComGuilhotina) {
            b->FormataTX(QStringLiteral("\n"), 1, 0, 0, 0, 0);
            b->AcionaGuilhotina(0);
        } else {
            b->FormataTX(QString(6, u'\n'), 1, 0, 0, 0, 0);
        }
    }
    b->FechaPorta();
    return resultado;
}

void ImpNF_Bematech::AbraGaveta() {
    AbraPorta();
    if (BibliotecaBematech* b = bibliotecaBematech()) {
        b->ComandoTX(QByteArray("\x1B\x76\x8C", 3), 3);
        b->FechaPorta();
    }
}

// --- Daruma -------------------------------------------------------------------------------------

bool ImpNF_Daruma::Inicialize() {
    EstadoMain& e = frmMain();
    BibliotecaDaruma* b = bibliotecaDaruma();
    if (!b) {
        TfrmMyTimerDialog::MostreAtencao(QStringLiteral("Falha na incialização da biblioteca DarumaFrameWork.dll!\r"
                                                        "Entre em contato com o fornecedor do sistema."));
        return false;
    }
    b->eDefinirProduto_Daruma(QStringLiteral("DUAL"));
    b->regAlterarValor_Daruma(QStringLiteral("DUAL\\ControleAutomatico"), QStringLiteral("1"));
    if (e.ModoSQLServer) return false;
    if (e.PortaImpressoraNFAberta && e.EnderecoImpressoraNF.isEmpty()) return true;
    b->regAlterarValor_Daruma(QStringLiteral("DUAL\\PortaComunicacao"), portaCOM());
    if (!e.ModoSAT()) b->eBuscarPortaVelocidade_DUAL_DarumaFramework();
    e.PortaImpressoraNFAberta = true;
    return true;
}

uint16_t ImpNF_Daruma::ImprimaLinhas(const QStringList& linhas, int copias) {
    if (!Inicialize()) return 1;
    QStringList itens;
    for (int copia = 1; copia <= copias; ++copia) {
        for (QString l : linhas) {
            if (retire(l, "@BOLD")) l = QStringLiteral("<b>") + l + QStringLiteral("</b>");
            bool rotulo = false;
            if (!troqueRotulos(l, copia, copias, rotulo)) continue;
            if (retire(l, "@QRCODE"))
                l = QStringLiteral("<ce><qrcode>") + l + QStringLiteral("<lmodulo>3</lmodulo><correcao>M</correcao></qrcode></ce>");
            if (l.contains(QLatin1String("@BARCODE")) || l.contains(QLatin1String("@CDB"))) {
                retire(l, "@BARCODE");
                retire(l, "@CDB");
                for (; !l.isEmpty(); l.remove(0, 22))
                    itens << QStringLiteral("<ce><code128><w2><h60>") + l.left(22) + QStringLiteral("</h60></w2></code128></ce>");
                continue;
            }
            if (retire(l, "@REPLICATE")) l = QStringLiteral("<tc>") + l + QStringLiteral("</tc>");
            itens << (l.contains(QLatin1String("@CORTE")) ? QStringLiteral("<gui></gui>") : QStringLiteral("<c>") + l + QStringLiteral("</c>"));
        }
        itens << QStringLiteral(" ");
    }
    QString texto = itens.join(u'\n');
    if (modoProducao()) texto = QStringLiteral("<fe>") + texto + QStringLiteral("</fe>");
    BibliotecaDaruma* b = bibliotecaDaruma();
    if (!b->temFuncao("iImprimirTexto_DUAL_DarumaFramework")) return 2;
    return b->iImprimirTexto_DUAL_DarumaFramework(texto, 0) == 1 ? 0 : 2;
}

void ImpNF_Daruma::AbraGaveta() {
    BibliotecaDaruma* b = bibliotecaDaruma();
    if (b && b->temFuncao("iAcionarGaveta_DUAL_DarumaFramework")) b->iAcionarGaveta_DUAL_DarumaFramework();
}

// --- Epson --------------------------------------------------------------------------------------

uint16_t ImpNF_Epson::ImprimaLinhas(const QStringList& linhas, int copias) {
    BibliotecaEpson* b = bibliotecaEpson();
    const EstadoMain& e = frmMain();
    if (!b || !b->temFuncao("IniciaPorta")) return 1;
    const bool longo = linhas.join(u'\n').size() > 4096;
    if (portaAberta_ && b->temFuncao("FechaPorta")) b->FechaPorta();
    if (b->IniciaPorta(portaCOMouUSB()) != 1) {
        AguardeMilissegundos(5000);
        if (b->IniciaPorta(portaCOMouUSB()) != 1) return 1;
    }
    portaAberta_ = true;
    const auto configureCodigos = [b] {
        if (!b->temFuncao("ConfiguraCodigoBarras") || b->ConfiguraCodigoBarras(80, 1, 0, 1, 5) != 1)
            MostreInformacao(QStringLiteral("Falha na configuração do código de barra da Epson"));
    };
    configureCodigos();
    const bool mesa = comanda(linhas);
    uint16_t resultado = 0;
    QStringList itens;
    const auto imprima = [&] {
        const QString texto = QStringLiteral("\x1B\x33\x2D\x1B\x74\x02") + TireAcentos(itens.join(u'\n'));
        itens.clear();
        const int resposta = b->temFuncao("ImprimeTextoTag") ? b->ImprimeTextoTag(texto) : 0;
        resultado = resposta == 1 ? 0 : 2;
    };
    for (int copia = 1; copia <= copias; ++copia) {
        for (QString l : linhas) {
            bool rotulo = false;
            if (!troqueRotulos(l, copia, copias, rotulo)) continue;
            if (retire(l, "@QRCODE")) {
                itens << QStringLiteral("<ce><e><qrcode>") + l +
                             QStringLiteral("<lmodulo>3</lmodulo><correcao>M</correcao></qrcode></e></ce>");
                continue;
            }
            if (l.contains(QLatin1String("@BARCODE")) || l.contains(QLatin1String("@CDB"))) {
                retire(l, "@BARCODE");
                retire(l, "@CDB");
                itens << QStringLiteral("<ce><code128>") + l.mid(0, 22) + QStringLiteral("</code128></ce>")
                      << QStringLiteral("<ce><code128>") + l.mid(22, 22) + QStringLiteral("</code128></ce>");
                continue;
            }
            if (retire(l, "@REPLICATE")) l = QStringLiteral("<tc>") + l + QStringLiteral("</tc>");
            if (l.contains(QLatin1String("@CORTE"))) {
                itens << QString() << QStringLiteral("<gui></gui>");
            } else {
                if (modoProducao()) l = QStringLiteral("\x1B\x4D\x30") + l;
                if (retire(l, "@BOLD")) l = QStringLiteral("<b>") + l + QStringLiteral("</b>");
                itens << (mesa ? QStringLiteral("<c>") + l + QStringLiteral("</c>")
                               : QStringLiteral("<ce><c>") + l + QStringLiteral("</c></ce>"));
            }
            if (longo) {
                const QString junto = itens.join(u'\n');
                if (junto.size() >= 3000 || junto.contains(QLatin1String("<gui></gui>"))) imprima();
            }
        }
        if (longo && !itens.isEmpty()) imprima();
        if (copia == copias) break;
        if (e.ImpressoraComGuilhotina) itens << QStringLiteral(" ") << QStringLiteral("<gui></gui>");
        else
            for (int i = 0; i < 6; ++i) itens << QString(e.ColunasECF, u' ');
    }
    configureCodigos();
    if (!longo || !itens.isEmpty()) imprima();
    if (b->temFuncao("FechaPorta")) b->FechaPorta();
    return resultado;
}

void ImpNF_Epson::AbraGaveta() {
    BibliotecaEpson* b = bibliotecaEpson();
    if (b && b->temFuncao("AcionaGaveta")) b->AcionaGaveta();
}

// --- Sweda --------------------------------------------------------------------------------------

void ImpNF_Sweda::GereConversorIni() {
    const QString arquivo = caminho(frmMain().PastaPrograma, QStringLiteral("Conversor.ini"));
    if (QFile::exists(encontreArquivo(arquivo))) return;
    const QStringList linhas = {
        "[SI300]", "", "   PORTA =" + portaCOM(), "   VELOCIDADE =115200", "   CODEPAGE_AUTOMATICO =1",
        "   ENTERAUTOMATICO =0", "   ENTER_ALINHAMENTO =1", "   TABULACAO =NULL", "   METODO_DE_COMUNICACAO =SERIAL",
        "   TAMANHO_QRCODE =3", "   IP_E_PORTA =NULL", "   ALTURA_CABECALHO =1", "   CABECALHO =NULL",
        "   PATH_LOGO_XML =NULL", "GUILHOTINA_CUPOM=0", "[NFCE]", "", "   WS_CONSULTA_QRCODE =NULL",
        "   URL_CONSULTA =NULL", "   INFO_DETALHE_VENDA =NULL", "   GUILHOTINA_CUPOM =1", "[SAT]", "",
        "   VALOR_TRIBUTOS=0", ""};
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly)) f.write(linhas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

uint16_t ImpNF_Sweda::ImprimaLinhas(const QStringList& linhas, int copias) {
    GereConversorIni();
    BibliotecaSweda* b = bibliotecaSweda();
    const EstadoMain& e = frmMain();
    if (!b || !b->temFuncao("SI300_eBuscarPortaVelocidade") || b->SI300_eBuscarPortaVelocidade() != 1) return 1;
    const bool mesa = comanda(linhas);
    const QString branca(e.ColunasECF, u' ');
    QStringList itens{branca, QStringLiteral("<cespl>4</cespl>")};
    for (int copia = 1; copia <= copias; ++copia) {
        for (QString l : linhas) {
            bool rotulo = false;
            if (!troqueRotulos(l, copia, copias, rotulo)) continue;
            if (retire(l, "@QRCODE")) {
                itens << QStringLiteral("<ce><qrcode>") + l + QStringLiteral("</qrcode></ce>");
                continue;
            }
            if (l.contains(QLatin1String("@BARCODE")) || l.contains(QLatin1String("@CDB"))) {
                itens << QStringLiteral("<altbarras>72</altbarras>") << QStringLiteral("<largbarras>1</largbarras>");
                if (retire(l, "@BARCODE")) {
                    itens << QStringLiteral("<ce><code128>") + l.mid(0, 22) + QStringLiteral("</code128></ce>") << QString()
                          << QStringLiteral("<ce><code128>") + l.mid(22, 44) + QStringLiteral("</code128></ce>");
                } else {
                    retire(l, "@CDB");
                    itens << QStringLiteral("<ce><code128>") + l + QStringLiteral("</code128></ce>");
                }
                itens << QString();
                continue;
            }
            if (retire(l, "@REPLICATE")) l = QStringLiteral("<tc>") + l + QStringLiteral("</tc>");
            if (l.contains(QLatin1String("@CORTE"))) {
                itens << branca << branca << QStringLiteral("<gui></gui>");
            } else {
                if (retire(l, "@BOLD")) l = QStringLiteral("<b>") + l + QStringLiteral("</b>");
                itens << (mesa ? QStringLiteral("<c>") + l + QStringLiteral("</c>")
                               : QStringLiteral("<ce><c>") + l + QStringLiteral("</c></ce>"));
            }
        }
        if (copia < copias) {
            if (e.ImpressoraComGuilhotina) itens << branca << QStringLiteral("<gui></gui>");
            else
                for (int i = 0; i < 6; ++i) itens << branca;
        }
        if (copias > 1) itens << QStringLiteral("<cespl>4</cespl>");
    }
    if (!b->temFuncao("SI300_iImprimirTexto")) return 1;
    const int resposta = b->SI300_iImprimirTexto(itens.join(QString()), 0);
    return resposta == 1 ? 0 : uint16_t(resposta);
}

void ImpNF_Sweda::AbraGaveta() {
    GereConversorIni();
    BibliotecaSweda* b = bibliotecaSweda();
    if (b && b->temFuncao("SI300_iAcionarGaveta")) b->SI300_iAcionarGaveta();
}

// --- Urano --------------------------------------------------------------------------------------

bool ImpNF_Urano::AbraPorta(bool paraGaveta) {
    const EstadoMain& e = frmMain();
    BibliotecaUrano* b = bibliotecaUrano();
    if (!b) return false;
    const int resposta = !e.EnderecoImpressoraNF.isEmpty() ? b->AbreSocket(e.EnderecoImpressoraNF, 5)
                                                           : b->AbrePortaSerial(portaCOM(), 5);
    if (paraGaveta) return resposta != -8 && resposta != -10;
    return !e.EnderecoImpressoraNF.isEmpty() ? resposta == 7 || resposta == 9 : resposta == 1;
}

void ImpNF_Urano::FechePorta() {
    BibliotecaUrano* b = bibliotecaUrano();
    if (!b) return;
    if (!frmMain().EnderecoImpressoraNF.isEmpty()) b->FechaSocket();
    else b->FechaPortaSerial();
}

uint16_t ImpNF_Urano::ImprimaLinhas(const QStringList& linhas, int copias) {
    // A printer that is not there printed nothing: said with a 1, as the other brands say it.
    if (!AbraPorta(false)) return 1;
    BibliotecaUrano* b = bibliotecaUrano();
    const EstadoMain& e = frmMain();
    for (int copia = 1; copia <= copias; ++copia) {
        for (QString l : linhas) {
            bool negrito = retire(l, "@BOLD");
            bool rotulo = false;
            if (!troqueRotulos(l, copia, copias, rotulo)) continue;
            negrito = negrito || rotulo;
            if (retire(l, "@QRCODE")) {
                b->ImprimeCodigoQRCODE(1, 1, 4, 0, l);
            } else if (retire(l, "@CORTE")) {
                for (int i = 0; i < 4; ++i) b->ImprimeTexto(QStringLiteral("\n"), 1, 0, 0, negrito ? 1 : 0);
                b->AcionaGuilhotina();
            } else if (l.contains(QLatin1String("@BARCODE")) || l.contains(QLatin1String("@CDB"))) {
                retire(l, "@BARCODE");
                retire(l, "@CDB");
                for (qsizetype p = 2; p + 1 < l.size(); p += 3) l.insert(p, u',');
                b->ImprimeCode128_C(l, 1, 2, 2);
            } else {
                const QString texto = e.ModeloUranoNF == 1 ? l + u'\n' : negrito ? l.trimmed() : l;
                b->ImprimeTexto(texto, 1, 1, 0, negrito ? 1 : 0);
            }
        }
        if (copia < copias) b->AcionaGuilhotina();
    }
    FechePorta();
    return 0;
}

void ImpNF_Urano::AbraGaveta() {
    AbraPorta(true);
    if (!AbraPorta(true)) return;
    frmMain().PortaImpressoraNFAberta = true;
    bibliotecaUrano()->Abre_Gaveta();
    FechePorta();
}
