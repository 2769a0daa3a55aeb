#include "printers/ecf_sweda_v100.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/configuracao_ecf.h"
#include "printers/servicos_driver.h"
#include "printers/swecf.h"
#include "printers/tabelas_ecf.h"

#include <QFile>
#include <QRegularExpression>

namespace swedav100 {

QString cmdSwecf(const QString& texto) { return QChar(27) + QStringLiteral(".") + texto + QStringLiteral("}"); }

QString arquivoSwecf(const QString& nome) { return caminho(PastaRetornoMP20(), nome); }

// A value text as digits with casas decimals; nullopt when it is no value or does not fit in n.
std::optional<QString> digitosSwecf(const QString& texto, int casas, int n) {
    const std::optional<Valor> v = driverecf::ValorDoTexto(texto.trimmed().isEmpty() ? QStringLiteral("0") : texto);
    if (!v || v->bruto() < 0) return std::nullopt;
    const QString d = driverecf::Digitos(*v, casas).rightJustified(n, '0');
    if (d.size() > n) return std::nullopt;
    return d;
}

// The number of a command that reads (ESC ".271}", ".28}", ".29A}"): its answer echoes it; empty
// for any other command.
QString numeroLeituraSwecf(const QString& comando) {
    if (!comando.startsWith(QChar(27) + QStringLiteral(".2")) || !comando.endsWith(u'}')) return {};
    return comando.mid(2, comando.size() - 3);
}

bool soDigitosSwecf(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace swedav100

using namespace swedav100;

ECF_Sweda_V100& DriverSwedaV100() {
    static ECF_Sweda_V100 d;
    return d;
}

ECF_Sweda_V03& DriverSwedaV03() {
    static ECF_Sweda_V03 d;
    return d;
}

bool DriverSwedaSwecf::ifs9000i() const { return !v03_ && frmMain().ECF_SwedaIFS9000I; }

// --- Transport and the reply file ----------------------------------------------------------------

DriverSwedaSwecf::Classificacao DriverSwedaSwecf::ClassifiqueResposta(const QString& resposta) {
    Classificacao c;
    if (resposta.startsWith(".+")) {
        if (resposta.size() != 7) c.estado = QString(resposta).remove(resposta.indexOf('}'), resposta.contains('}') ? 1 : 0);
        return c;
    }
    if (resposta.startsWith(".-P")) {
        QString digitos = resposta.mid(3);
        if (const qsizetype aceite = digitos.indexOf(".+"); aceite >= 0) digitos.truncate(aceite);
        static const char16_t* const mensagens[3][7] = {
            {u" HÁ DOCUMENTO PARA AUTENTICAR", u" IMPRESSORA OFF-LINE", u" TIME-OUT DE TRANSMISSÃO", nullptr, nullptr,
             u" SEM DOCUMENTO PARA AUTENTICAR", u" TIME-OUT DE RECEPÇÃO DO IMPRESSOR DO ECF"},
            {u" CUPOM FISCAL ABERTO", u" IMPRESSORA OFF-LINE", u" TIME-OUT DE TRANSMISSÃO", nullptr, nullptr,
             u" SEM FOLHA SOLTA PRESENTE", u" TIME-OUT DE RECEPÇÃO DO IMPRESSOR DO ECF"},
            {u" IMPRESSORA TEM PAPEL", u" IMPRESSORA OFF-LINE", u" TIME-OUT DE TRANSMISSÃO", nullptr, nullptr,
             u" POUCO PAPEL/FIM DE PAPEL", u" TIME-OUT DE RECEPÇÃO DO IMPRESSOR DO ECF"},
        };
        for (int i = 0; i < 3 && i < digitos.size(); ++i) {
            const int d = digitos.at(i).digitValue();
            if (d >= 0 && d <= 6 && mensagens[i][d]) c.estado += QString::fromUtf16(mensagens[i][d]);
        }
        return c;
    }
    if (resposta.startsWith(".-")) {
        c.recusa = true;
        c.estado = resposta.mid(6);
        if (const qsizetype chave = c.estado.indexOf('}'); chave >= 0) c.estado.remove(chave, 1);
    }
    return c;
}

void DriverSwedaSwecf::registreLog(const QString& sentido, const QString& texto) const {
    const QDateTime agora = relogio().agora();
    QFile f(arquivoSwecf("LOG COMUNICACAO ECF " + agora.toString("MM-yyyy") + ".LOG"));
    if (!f.open(QIODevice::Append)) return;
    f.write(Codec::paraWin1252(agora.toString("dd/MM/yyyy hh:mm:ss") + "> " + sentido + ": \"" + texto + "\"\r\n"));
}

int DriverSwedaSwecf::envie(const QString& comando) {
    apagueStatus();
    const bool log = !v03_ && QFile::exists(arquivoSwecf("LOGECF.ON"));
    if (log) registreLog("W", comando);
    QByteArray buffer;
    const int escrita = driverecf::ResultadoBiblioteca<BibliotecaSwecf>(
        bibliotecaSwecf(),
        [&](BibliotecaSwecf& b) {
            const int w = b.ECFWrite(Codec::paraWin1252(comando));
            if (w == 0) b.ECFRead(buffer, 512);
            return w;
        },
        -1, -1);
    const QString resposta = driverecf::TextoBuffer(buffer);
    RespostaInteira = resposta.endsWith('}');
    if (log) registreLog("R", resposta);
    // A reading's answer is the one that echoes its command: the answer of another command (left in
    // the library, late on the line) or an empty one is no answer. A cut one is its readers' to refuse.
    if (const QString numero = numeroLeituraSwecf(comando);
        escrita == 0 && !numero.isEmpty() && !resposta.startsWith(QLatin1String(".-")) && !resposta.startsWith(".+" + numero)) {
        RespostaInteira = false;
        QFile status(arquivoSwecf("STATUS.RET"));
        if (status.open(QIODevice::WriteOnly)) status.close();
        SuprimirMensagemErro = false;
        return 1;
    }
    const Classificacao c = ClassifiqueResposta(resposta);
    QFile status(arquivoSwecf("STATUS.RET"));
    if (status.open(QIODevice::WriteOnly)) status.write(Codec::paraWin1252(c.estado));
    status.close();
    if (!v03_ && c.recusa && !SuprimirMensagemErro) MostreMensagem("(ERRO-Sweda) \"" + c.estado + "\"");
    SuprimirMensagemErro = false;
    return escrita != 0 || c.recusa ? 1 : 0;
}

QString DriverSwedaSwecf::leiaStatus() const {
    QFile f(arquivoSwecf("STATUS.RET"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString texto = Codec::deWin1252(f.readAll());
    return texto.left(texto.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
}

void DriverSwedaSwecf::apagueStatus() const { QFile::remove(arquivoSwecf("STATUS.RET")); }

QString DriverSwedaSwecf::LeArquivoStatus() {
    const QString linha = leiaStatus();
    apagueStatus();
    return linha;
}

std::optional<QString> DriverSwedaSwecf::campo(const QString& resposta, int de, int ate) const {
    return driverecf::Campo(resposta, de, ate - de + 1);
}

bool DriverSwedaSwecf::AbrePorta(uint16_t porta) {
    SuprimirMensagemErro = false;
    return driverecf::ResultadoBiblioteca<BibliotecaSwecf>(bibliotecaSwecf(), [&](BibliotecaSwecf& b) { return b.ECFOpen(porta, 30, 0, 0); }, -1,
                                                           -1) == 0;
}

bool DriverSwedaSwecf::FechaPorta() {
    return driverecf::ResultadoBiblioteca<BibliotecaSwecf>(bibliotecaSwecf(), [](BibliotecaSwecf& b) { return b.ECFClose(); }, -1, -1) == 0;
}

uint16_t DriverSwedaSwecf::comando(uint16_t porta, const QString& texto, Retorno retorno, QString& r) {
    if (!AbrePorta(porta)) return 10;
    if (envie(texto) != 0) {
        FechaPorta();
        return 11;
    }
    if (!FechaPorta()) return 15;
    if (retorno == Retorno::Mantido) r = leiaStatus();
    if (retorno == Retorno::Tomado) r = LeArquivoStatus();
    return 0;
}

int DriverSwedaSwecf::repita(const QString& texto, int n, int pausa) {
    // Every retry of the older printers ends within one deadline, whatever the count.
    constexpr int PrazoMs = 5000;
    const qint64 inicio = relogio().milissegundos();
    int resultado = 1;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            if (relogio().milissegundos() - inicio + pausa > PrazoMs) break;
            camada::Pausa(pausa);
        }
        resultado = envie(texto);
        if (resultado == 0) break;
    }
    return resultado;
}

void DriverSwedaSwecf::MostraErro(uint16_t codigo) {
    switch (codigo) {
    case 10: MostreMensagem(QStringLiteral("Erro ao abrir porta de comunicação! Verifique suas configurações no Sistema Operacional.")); break;
    case 11:
        MostreMensagem(QStringLiteral("Erro de comunicação física com a Impressora Fiscal! Verifique se a mesma está ligada e \"On-line\"."));
        break;
    case 12: MostreMensagem(QStringLiteral("Erro: Parâmetro Inválido!")); break;
    case 13: MostreMensagem(QStringLiteral("Erro: Versão Antiga do FirmWare")); break;
    case 15: MostreMensagem(QStringLiteral("Erro ao Fechar Porta de Comunicação!")); break;
    default: break;
    }
}

// --- Settings and tables -------------------------------------------------------------------------

uint16_t DriverSwedaSwecf::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    QString linha;
    if (const uint16_t c = comando(porta, cmdSwecf("28"), Retorno::Tomado, linha); c != 0) return c;
    const bool verao = linha.mid(v03_ ? 53 : 56, 1) == "S";
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                              verao ? QStringLiteral("Deseja realmente sair do horário de verão?")
                                    : QStringLiteral("Deseja realmente entrar no horário de verão?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return 0;
    return comando(porta, cmdSwecf(verao ? "36N" : "36S"), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::VerificaEstado(uint16_t porta, QString& r) {
    r.clear();
    return comando(porta, cmdSwecf("18"), Retorno::Nenhum, r);
}

uint16_t DriverSwedaSwecf::leiaTabela(uint16_t porta, const QList<std::tuple<QString, int, int>>& partes, QString& texto) {
    texto.clear();
    if (!AbrePorta(porta)) return 10;
    for (const auto& [numero, inicio, n] : partes) {
        if (envie(cmdSwecf(numero)) != 0) {
            FechaPorta();
            return 11;
        }
        // A part cut short leaves the table unread.
        const std::optional<QString> parte = campo(leiaStatus(), inicio, inicio + n - 1);
        if (!parte) {
            FechaPorta();
            texto.clear();
            return 12;
        }
        texto += *parte;
    }
    return FechaPorta() ? 0 : 15;
}

uint16_t DriverSwedaSwecf::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    // The main form's lists follow the printer's table: the tax-rate page and the legal files
    // number the rates from them, and an empty list read as "no rate programmed".
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    QString texto;
    const int largura = v03_ ? 16 : 7;
    if (const uint16_t c = leiaTabela(porta, {{"293", 49, 4 * largura}, {"294", 8, 7 * largura}, {"295", 8, 4 * largura}}, texto); c != 0)
        return c;
    QStringList indices, codigos;
    for (qsizetype i = 0; i + largura <= texto.size(); i += largura) {
        const QString codigo = texto.mid(i, 3).trimmed();
        const QString taxa = texto.mid(i + (v03_ ? 8 : 3), 4);
        if (codigo.isEmpty()) continue;
        if (!soDigitosSwecf(taxa)) {
            r.clear();
            return 12;
        }
        r += "[" + codigo + "-" + taxa + "]";
        indices << codigo;
        codigos << (codigo.startsWith('T') ? "T" : "S") + TextoAliquotaECF(Valor::deBruto(taxa.toLongLong() * 100));
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    return 0;
}

QString DriverSwedaSwecf::FormataAliquota(const QString& aliquota) {
    if (aliquota.size() > 5) return {};
    const std::optional<Valor> v = driverecf::ValorDoTexto(aliquota.trimmed());
    if (!v) return {};
    QString t = ValorToTexto(ArredondeValor(2, *v)).remove(',');
    if (t.size() == 3) t.prepend('0');
    return t;
}

void DriverSwedaSwecf::IndiceAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    QString lista;
    if (LeAliquotas(porta, lista) != 0 || lista.isEmpty()) return;
    const QString taxa = FormataAliquota(aliquota);
    static const QRegularExpression entrada(QStringLiteral("\\[([^-\\]]*)-(\\d{4})\\]"));
    for (auto m = entrada.globalMatch(lista); m.hasNext();) {
        const auto e = m.next();
        if (e.captured(2) != taxa) continue;
        if (v03_ || e.captured(1).startsWith(iss ? 'S' : 'T')) {
            r = e.captured(1);
            return;
        }
    }
}

uint16_t DriverSwedaSwecf::ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    apagueStatus();
    if (v03_ && iss) return 0;
    const QString letra = iss ? QStringLiteral("S") : QStringLiteral("T");
    const QString taxa = FormataAliquota(aliquota);
    if (taxa.isEmpty()) return 2;
    QString lista;
    if (LeAliquotas(porta, lista) != 0) return 3;
    const qsizetype ocorre = lista.indexOf(taxa);
    if (ocorre >= 0 && (v03_ || lista.mid(qMax<qsizetype>(0, ocorre - 4), 8).contains(letra))) return 1;
    int maior = 0;
    static const QRegularExpression entrada(QStringLiteral("\\[([^-\\]]*)-"));
    for (auto m = entrada.globalMatch(lista); m.hasNext();) {
        const QString codigo = m.next().captured(1);
        if (const qsizetype p = codigo.indexOf(letra); p >= 0) maior = qMax(maior, codigo.mid(p + 1).toInt());
    }
    const QString numero = IntToStrZeros(2, maior + 1);
    const QString texto = v03_ ? "33T" + numero + taxa.leftJustified(5) + taxa + "0000" : "33" + letra + numero + taxa;
    return comando(porta, cmdSwecf(texto), Retorno::Mantido, r);
}

uint16_t DriverSwedaSwecf::ProgramaFormaPagamento(uint16_t porta, const QString& nomes, QString& r) {
    r.clear();
    apagueStatus();
    QString texto;
    const qsizetype ultima = nomes.lastIndexOf('|');
    if (ultima >= 0) {
        for (const QString& nome : nomes.left(ultima).split('|')) texto += nome.leftJustified(15, ' ', true);
        if (const QString resto = nomes.mid(ultima + 1).trimmed(); !resto.isEmpty()) texto += resto.leftJustified(15, ' ', true);
    }
    return comando(porta, cmdSwecf("39" + texto), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::formasV03(uint16_t porta, QString& r) {
    r.clear();
    QString texto;
    if (const uint16_t c = leiaTabela(porta, {{"295", 72, 45}, {"296", 8, 105}}, texto); c != 0) return c;
    int numero = 0;
    for (qsizetype i = 0; i < texto.size(); i += 15) {
        ++numero;
        const QString nome = texto.mid(i, 15).trimmed();
        if (!nome.isEmpty()) r += "[" + IntToStrZeros(2, numero) + "-" + nome + "]";
    }
    return 0;
}

uint16_t DriverSwedaSwecf::LeFormasPagamento(uint16_t porta, QString& r) {
    r.clear();
    if (v03_) return formasV03(porta, r);
    QString texto;
    if (const uint16_t c = leiaTabela(porta, {{"295", 36, ifs9000i() ? 47 : 45}, {"296", 8, 105}}, texto); c != 0) return c;
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    int numero = 0;
    for (qsizetype i = 0; i < texto.size();) {
        QString entrada;
        if (!ifs9000i()) {
            entrada = texto.mid(i, 15);
            i += 15;
        } else {
            const QString proximos = texto.mid(i, 16);
            const qsizetype s = proximos.indexOf(QStringLiteral("  S"));
            if (s < 0 || s < 12) {
                entrada = proximos.mid(1);
                i += 16;
            } else {
                entrada = proximos.mid(1, s - 1);
                i += 15;
            }
        }
        const QString nome = entrada.trimmed();
        if (nome.isEmpty()) continue;
        ++numero;
        r += "[" + IntToStrZeros(2, numero) + "-" + nome + "]";
        e.FormasPagamentoECF_Numeros << QString::number(numero);
        e.FormasPagamentoECF_Nomes << nome;
    }
    return 0;
}

uint16_t DriverSwedaSwecf::LeTotalizadoresNaoFiscais(uint16_t porta, QString& r) {
    r.clear();
    const QList<std::tuple<QString, int, int>> partes =
        v03_ ? QList<std::tuple<QString, int, int>>{{"297", 8, 120}, {"298", 8, 120}, {"299", 8, 120}}
             : QList<std::tuple<QString, int, int>>{{"297", 38, 90},  {"298", 8, 120}, {"299", 8, 120}, {"29A", 8, 120},
                                                    {"29B", 8, 120}, {"29C", 8, 120}, {"29D", 8, 60}};
    QString texto;
    if (const uint16_t c = leiaTabela(porta, partes, texto); c != 0) return c;
    int numero = 0;
    for (qsizetype i = 0; i < texto.size(); i += 15) r += "[" + IntToStrZeros(2, ++numero) + "-" + texto.mid(i, 15).trimmed() + "]";
    return 0;
}

uint16_t DriverSwedaSwecf::ProgramaDepartamentos(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    apagueStatus();
    return comando(porta, cmdSwecf((v03_ ? "38" : "38N") + texto), Retorno::Tomado, r);
}

// --- Coupon --------------------------------------------------------------------------------------

uint16_t DriverSwedaSwecf::AbreCupom(uint16_t porta, const QString& documento, const QString&, const QString&, QString& r) {
    r.clear();
    const QString texto = cmdSwecf(v03_ || documento.isEmpty() ? QStringLiteral("17") : "17" + documento);
    if (!ifs9000i()) return comando(porta, texto, Retorno::Tomado, r);
    for (;;) {
        r.clear();
        if (!AbrePorta(porta)) return 10;
        SuprimirMensagemErro = true;
        int resultado = envie(texto);
        if (QFile::exists(arquivoSwecf("STATUS.RET"))) r = LeArquivoStatus();
        if (r.contains(QStringLiteral("OPERACAO NAO ENCERRADA"))) {
            EmitaBipe();
            if (MostreDialogoMensagem(QStringLiteral("Cancelamento automático"),
                                      QStringLiteral("ATENÇÃO\r\rA impressora fiscal está bloqueada com um cupom NÃO encerrado. Deseja "
                                                     "fazer o cancelamento do mesmo para prosseguir?"),
                                      mtWarning, 0, mrNo, mbYes | mbNo) == mrYes) {
                FechaPorta();
                QString cancelado;
                CancelaCupom(porta, cancelado);
                continue;
            }
        }
        // The first send may have been lost on a printer that had nothing open: once more.
        if (envie(cmdSwecf("28")) == 0 && LeArquivoStatus().mid(9, 1) != "P") resultado = envie(texto);
        if (resultado != 0) {
            FechaPorta();
            return 11;
        }
        if (QFile::exists(arquivoSwecf("STATUS.RET"))) r = LeArquivoStatus();
        return FechaPorta() ? 0 : 15;
    }
}

uint16_t DriverSwedaSwecf::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                                     const QString& quantidade, const QString& preco, const QString& unidade, const QString&,
                                     const QString&, uint16_t, QString& r) {
    r.clear();
    const QString codigo13 = codigo.trimmed().rightJustified(13, '0');
    if (codigo13.size() != 13 || !soDigitosSwecf(codigo13)) return 1;
    bool inteira = false;
    const qint64 qtd = quantidade.trimmed().toLongLong(&inteira);
    const std::optional<Valor> p = driverecf::ValorDoTexto(preco);
    const Valor unitario = p ? ArredondeValor(2, *p) : Valor();
    const Valor total = inteira ? ArredondeValor(2, unitario.vezes(Valor::deInteiro(qtd))) : Valor();
    if (quantidade.size() > 4) return 3;
    const QString campoQtd = quantidade.rightJustified(4, '0') + "000";
    if (unitario.bruto() <= 0) return 4;
    if (total.bruto() <= 0) return 4;
    const std::optional<QString> campoPreco = digitosSwecf(ValorToTexto(unitario), 2, 8), campoTotal = digitosSwecf(ValorToTexto(total), 2, 8);
    // A longer amount would shift every field after it.
    if (!campoPreco || !campoTotal) {
        MostreErro(QStringLiteral("(SWEDA) Valor do item não cabe no campo do ECF!"));
        return 12;
    }
    const QString u = unidade.toUpper();
    QString marca = QStringLiteral("^");
    if (u.contains("KG")) marca = QStringLiteral("!");
    if (u.contains("L")) marca = QStringLiteral("@");
    if (u.contains("M")) marca = QStringLiteral(")");
    const QString texto = "01" + codigo13 + campoQtd + "0" + *campoPreco + "0000" + *campoTotal + marca +
                          descricao.leftJustified(23, ' ', true) + aliquota.leftJustified(3, ' ', true);
    return comando(porta, cmdSwecf(texto), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::vendaValores(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                                        Valor quantidade, Valor preco, Valor total, const QString& marca, QString& r) {
    const Valor qtd = ArredondeValor(3, quantidade), unitario = ArredondeValor(3, preco), totalItem = ArredondeValor(2, total);
    if (qtd.bruto() <= 0 || ValorToTexto3Dec(qtd).size() > 8) return 3;
    if (unitario.bruto() <= 0) return 4;
    if (totalItem.bruto() == 0) return 4;
    const std::optional<QString> campoQtd = digitosSwecf(ValorToTexto3Dec(qtd), 3, 7), campoPreco = digitosSwecf(ValorToTexto3Dec(unitario), 3, 8),
                                 campoTotal = digitosSwecf(ValorToTexto(totalItem), 2, 8);
    if (!campoQtd || !campoPreco || !campoTotal) {
        MostreErro(QStringLiteral("(SWEDA) Valor do item não cabe no campo do ECF!"));
        return 12;
    }
    const QString texto = "01" + codigo + *campoQtd + "0" + *campoPreco + "0000" + *campoTotal + marca + descricao.leftJustified(23, ' ', true) +
                          aliquota.leftJustified(3, ' ', true);
    return comando(porta, cmdSwecf(texto), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                                 const QString& aliquota, const QString& quantidade, bool, const QString& preco,
                                                 const QString& unidade, const QString&, bool, const QString&,
                                                 const QString& totalItem, uint16_t, QString& r) {
    r.clear();
    const QString codigo13 = codigo.trimmed().rightJustified(13, '0');
    if (codigo13.size() != 13 || !soDigitosSwecf(codigo13)) return 1;
    const std::optional<Valor> q = driverecf::ValorDoTexto(quantidade), p = driverecf::ValorDoTexto(preco),
                               t = driverecf::ValorDoTexto(totalItem.trimmed().isEmpty() ? QStringLiteral("0") : totalItem);
    if (!q) return 3;
    if (!p) return 4;
    if (!t) return 4;
    const QString u = unidade.trimmed().toUpper();
    const QString marca = u == "LITROS" ? QStringLiteral("]") : u == "KG" ? QStringLiteral(">") : QStringLiteral("~");
    return vendaValores(porta, codigo13, descricao, aliquota, *q, *p, *t, marca, r);
}

uint16_t DriverSwedaSwecf::VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao,
                                            const QString& aliquota, Valor quantidade, Valor preco, Valor total, Valor, Valor,
                                            const QString&, uint16_t, QString& r) {
    r.clear();
    const QString codigo13 = codigo.trimmed().rightJustified(13, '0');
    static const QRegularExpression inteiro(QStringLiteral("^-?\\d+$"));
    if (codigo13.size() != 13 || !(v03_ ? soDigitosSwecf(codigo13) : inteiro.match(codigo.trimmed()).hasMatch())) return 1;
    return vendaValores(porta, codigo13, descricao, aliquota, quantidade, preco, total, QStringLiteral("]"), r);
}

uint16_t DriverSwedaSwecf::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    apagueStatus();
    return comando(porta, cmdSwecf("04"), Retorno::Mantido, r);
}

uint16_t DriverSwedaSwecf::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (v03_) return CancelaItemAnterior(porta, r);
    apagueStatus();
    if (item >= 1000) return 1;
    return comando(porta, cmdSwecf("04" + IntToStrZeros(3, item)), Retorno::Mantido, r);
}

uint16_t DriverSwedaSwecf::CancelaCupom(uint16_t porta, QString& r) {
    r.clear();
    apagueStatus();
    return comando(porta, cmdSwecf("05"), Retorno::Mantido, r);
}

uint16_t DriverSwedaSwecf::SubTotal(uint16_t porta, QString& r) {
    r.clear();
    QString linha;
    if (v03_) {
        if (!AbrePorta(porta)) return 10;
        if (repita(cmdSwecf("28"), 11, 100) != 0) return 11;
        linha = LeArquivoStatus();
    } else if (const uint16_t c = comando(porta, cmdSwecf("28"), Retorno::Tomado, linha); c != 0) {
        return c;
    }
    // A subtotal not read is no subtotal.
    const std::optional<int64_t> centavos = driverecf::CampoNumero(linha, v03_ ? 31 : 34, 12);
    if (!centavos) return 12;
    r = v03_ && *centavos > 99999900 ? QStringLiteral("0,00") : driverecf::TextoDeCentavos(*centavos);
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t DriverSwedaSwecf::NumeroCupom(uint16_t porta, QString& r) {
    r = QStringLiteral("0000");
    QString linha;
    if (const uint16_t c = comando(porta, cmdSwecf("271"), Retorno::Tomado, linha); c != 0) return c;
    // The counters' answer ends with its "}": without it the answer was cut.
    if (!RespostaInteira) return 12;
    const std::optional<int64_t> coo = ifs9000i() ? driverecf::CampoNumero(linha, 14, 4) : driverecf::CampoNumero(linha, 121, 4);
    if (!coo) return 12;
    r = IntToStrZeros(4, *coo);
    return 0;
}

uint16_t DriverSwedaSwecf::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    BlocoPagamentos.clear();
    apagueStatus();
    const std::optional<Valor> v = driverecf::ValorDoTexto(ajuste.trimmed().isEmpty() ? QStringLiteral("0") : ajuste);
    if (!v) return 12;
    const Valor a = ArredondeValor(2, *v);
    if (a.bruto() == 0) return 0;
    const std::optional<QString> campo = digitosSwecf(ValorToTexto(a.bruto() < 0 ? -a : a), 2, a.bruto() > 0 ? 11 : 12);
    if (!campo) return 12;
    QString texto;
    if (a.bruto() > 0) texto = v03_ ? "11540000" + *campo + "   S" : "11510000" + *campo + "S";
    else texto = "03" + QString(10, ' ') + *campo + (v03_ ? "" : "S");
    return comando(porta, cmdSwecf(texto), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    apagueStatus();
    const std::optional<QString> campo = digitosSwecf(valor, 2, 12);
    if (!campo) return 12;
    int numero = -1;
    if (v03_) {
        QString lista;
        if (const uint16_t c = formasV03(porta, lista); c != 0) return c;
        const QString nome = forma.trimmed().toUpper();
        static const QRegularExpression entrada(QStringLiteral("\\[(\\d{2})-([^\\]]*)\\]"));
        for (auto m = entrada.globalMatch(lista); m.hasNext() && numero < 0;) {
            const auto e = m.next();
            if (e.captured(2).toUpper().endsWith(nome)) numero = e.captured(1).toInt();
        }
        // A payment the printer cannot take leaves the coupon without it: no close on it.
        if (numero < 0) {
            r = QStringLiteral("ERRO-FORMA DE PAGAMENTO NAO CADASTRADA");
            return 12;
        }
    } else {
        numero = ECF_IndiceFormaPagamento(forma.toUpper().leftJustified(15, ' ', true).trimmed());
        if (numero < 0) {
            EmitaBipe();
            if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                      QStringLiteral("(SWEDA) Forma de pagamento \"%1\" não cadastrada no ECF!\rDeseja finalizar o cupom "
                                                     "fiscal utilizando \"DINHEIRO\" como forma de pagamento?")
                                          .arg(forma),
                                      mtWarning, 0, mrYes, mbYes | mbNo) != mrYes)
                return 12;
            numero = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
            if (numero < 0) {
                MostreMensagem(QStringLiteral("(SWEDA) Forma de pagamento \"DINHEIRO\" não cadastrada no ECF!"));
                return 12;
            }
            frmMain().SystemLog(QStringLiteral("Forma de pagamento \"%1\" registrada no ECF como DINHEIRO").arg(forma));
            // The caller stores the payment as the printer took it.
            r = QStringLiteral("DINHEIRO");
        }
    }
    if (numero > 99) return 12;
    BlocoPagamentos += IntToStrZeros(2, numero) + *campo;
    UltimaFormaPagamento = numero;
    return 0;
}

uint16_t DriverSwedaSwecf::terminaComMensagem(uint16_t porta, const QString& mensagem, QString& r) {
    QStringList texto = driverecf::LinhasMensagem(mensagem.toUpper(), 40, 8);
    // The printer finds its lines by their width: every line but the last with text is whole.
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) texto[i] = texto[i].leftJustified(40);
    if (v03_)
        while (texto.size() < 8) texto << QString();
    QString linhas;
    for (const QString& linha : texto) linhas += "0" + linha;
    const QString inicio = v03_ ? QStringLiteral("12") : ifs9000i() ? QStringLiteral("12N") : QStringLiteral("12SN");
    return comando(porta, cmdSwecf(inicio + linhas), Retorno::Tomado, r);
}

uint16_t DriverSwedaSwecf::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    apagueStatus();
    if (const uint16_t c = comando(porta, cmdSwecf("10" + BlocoPagamentos), Retorno::Tomado, r); c != 0) return c;
    // The printer told something instead of taking the payments: the coupon is still open.
    if (!r.isEmpty()) return 12;
    return terminaComMensagem(porta, mensagem, r);
}

uint16_t DriverSwedaSwecf::FechaCupom(uint16_t porta, const QString& ajuste, const QString& pago, const QString& mensagem, QString& r) {
    r.clear();
    apagueStatus();
    if (const uint16_t c = IniciaFechamentoCupom(porta, ajuste, r); c != 0 || !r.isEmpty()) return c != 0 ? c : 12;
    if (const uint16_t c = EfetuaFormaPagamento(porta, QStringLiteral("DINHEIRO"), pago, r); c != 0 || !r.isEmpty()) return c != 0 ? c : 12;
    return TerminaFechamentoCupom(porta, mensagem, r);
}

uint16_t DriverSwedaSwecf::CupomFiscalAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    QString linha;
    if (const uint16_t c = comando(porta, cmdSwecf("28"), Retorno::Tomado, linha); c != 0) return c;
    // A state not read is no "nothing open".
    const std::optional<QString> p = campo(linha, v03_ ? 7 : 10, v03_ ? 7 : 10);
    if (!p) return 12;
    aberto = *p == "P";
    return 0;
}

int ECF_Sweda_V100::AbreCupomMostraErro(const QString&) {
    QString r;
    if (AbreCupom(frmMain().PortaECF, QString(), QString(), QString(), r) == 0) return 1;
    MostreInformacao("(ECF) Erro ao abrir cupom fiscal! " + r);
    return 0;
}

int ECF_Sweda_V100::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString subtotal, r;
    // Without the subtotal there is no amount to pay: the coupon stays open.
    if (SubTotal(frmMain().PortaECF, subtotal) == 0 && FechaCupom(frmMain().PortaECF, QStringLiteral("0,00"), subtotal, mensagem, r) == 0)
        return 1;
    MostreMensagem(QStringLiteral("(ECF) Erro ao fechar cupom fiscal!"));
    return 0;
}
