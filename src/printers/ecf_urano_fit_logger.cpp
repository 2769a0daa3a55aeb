#include "printers/ecf_urano_fit_logger.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/cat52_ecf.h"
#include "printers/servicos_driver.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace driverecf;

namespace uranodllg2 {

constexpr int TipoLogico = 0, TipoData = 2, TipoInteiro = 4, TipoDecimal = 6, TipoTexto = 7, TipoCOO = 9;

using Parametros = ECF_Urano_FIT_LOGGER_DLLG2::Parametros;

std::pair<QString, std::pair<QString, int>> par(const QString& nome, const QString& valor, int tipo) {
    return {nome, {valor, tipo}};
}

QString dinheiro(Valor v) { return ValorToTexto(ArredondeValor(2, v)); }

// A date of the layer as DD/MM/YYYY; empty when it is none.
QString dataG2(const QString& t) {
    const QDate d = QDate::fromString(AjusteData(t.trimmed()), "dd/MM/yyyy");
    return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
}

// A decimal answer ("1234,56"); nullopt when it is none.
std::optional<Valor> valorG2(const QString& t) {
    const QString s = t.trimmed();
    static const QRegularExpression forma(QStringLiteral("^-?\\d+(,\\d{1,4})?$"));
    if (!forma.match(s).hasMatch()) return std::nullopt;
    return ValorDoTexto(s);
}

// A whole answer of digits; nullopt otherwise.
std::optional<int64_t> inteiroG2(const QString& t) {
    const QString s = t.trimmed();
    if (s.isEmpty() || s.size() > 18) return std::nullopt;
    for (const QChar c : s)
        if (!c.isDigit()) return std::nullopt;
    return s.toLongLong();
}

// A line of a printed text: quotes become blanks, padded or cut to 48.
QString linha48(QString l, bool semAspas) {
    if (semAspas) l.replace('"', ' ').replace('\'', ' ');
    return l.leftJustified(48, ' ', true);
}

QStringList copias(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
    return todas;
}

}  // namespace uranodllg2

using namespace uranodllg2;

ECF_Urano_FIT_LOGGER_DLLG2& DriverUranoFitLogger() {
    static ECF_Urano_FIT_LOGGER_DLLG2 d;
    return d;
}

int ECF_Urano_FIT_LOGGER_DLLG2::comando(const QString& nome, const Parametros& parametros) {
    return UltimoResultadoDLL = ChameBiblioteca<BibliotecaDLLG2>(
               bibliotecaDLLG2(),
               [&](BibliotecaDLLG2& b) {
                   b.DLLG2_LimpaParams(0);
                   for (const auto& [n, v] : parametros) b.DLLG2_AdicionaParam(0, n, v.first, v.second);
                   return b.DLLG2_ExecutaComando(0, nome);
               },
               0);
}

bool ECF_Urano_FIT_LOGGER_DLLG2::AnalisaRetorno(bool mostrar) {
    int erro = -1;
    QString nome, circunstancia;
    if (BibliotecaDLLG2* b = bibliotecaDLLG2()) {
        try {
            erro = b->DLLG2_ObtemCodErro(0);
            if (erro != 0) {
                nome = b->DLLG2_ObtemNomeErro(0);
                circunstancia = b->DLLG2_ObtemCircunstancia(0);
            }
        } catch (...) {
            erro = -1;
        }
    }
    // A command the printer never answered is no success, whatever the code says.
    if (erro == 0 && UltimoResultadoDLL != 0) return true;
    if (mostrar) {
        EmitaBipe();
        MostreDialogoMensagem(QStringLiteral("URANO DLL - Erro nº %1").arg(erro), '(' + nome + ") " + circunstancia, mtWarning, 0,
                              mrOk, mbOK);
    }
    return false;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::testado(const QString& nome, const Parametros& parametros) {
    comando(nome, parametros);
    return AnalisaRetorno(true) ? 0 : 12;
}

bool ECF_Urano_FIT_LOGGER_DLLG2::quieto(const QString& nome, const Parametros& parametros) {
    comando(nome, parametros);
    return AnalisaRetorno(false);
}

std::optional<QString> ECF_Urano_FIT_LOGGER_DLLG2::retorno(const QString& nome, int tamanhoBuffer, int tamanho) {
    BibliotecaDLLG2* b = bibliotecaDLLG2();
    if (!b) return std::nullopt;
    // The value is this call's only when the library wrote it over the sentinel.
    QByteArray buffer = BufferSentinela(tamanhoBuffer);
    try {
        UltimoResultadoDLL = b->DLLG2_Retorno(0, 0, nome, tamanho, buffer);
        if (b->DLLG2_ObtemCodErro(0) != 0) return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
    return TextoSentinela(buffer);
}

std::optional<QString> ECF_Urano_FIT_LOGGER_DLLG2::retornoConferido(const QString& nome) {
    const std::optional<QString> valor = retorno(nome);
    BibliotecaDLLG2* b = bibliotecaDLLG2();
    if (!valor || !b) return std::nullopt;
    QString todos;
    try {
        todos = b->DLLG2_ObtemRetornos(0, 4000);
    } catch (...) {
        return std::nullopt;
    }
    static const QRegularExpression linhas(QStringLiteral("[\r\n]+"));
    for (const QString& linha : todos.split(linhas, Qt::SkipEmptyParts)) {
        const qsizetype igual = linha.indexOf('=');
        if (igual > 0 && linha.left(igual).trimmed() == nome)
            return linha.mid(igual + 1).trimmed() == valor->trimmed() ? valor : std::nullopt;
    }
    return std::nullopt;
}

void ECF_Urano_FIT_LOGGER_DLLG2::defineTimeout(int segundos) {
    if (BibliotecaDLLG2* b = bibliotecaDLLG2()) {
        try {
            b->DLLG2_DefineTimeout(HandleDriverDLLG2, segundos);
        } catch (...) {
        }
    }
}

// --- Port ---------------------------------------------------------------------------------------

bool ECF_Urano_FIT_LOGGER_DLLG2::AbrePorta(uint16_t porta) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    BibliotecaDLLG2* b = bibliotecaDLLG2();
    // The instance of a port given up after a communication failure is ended before a new one.
    if (b && HandleDriverDLLG2 >= 0) {
        try {
            b->DLLG2_EncerraDriver(HandleDriverDLLG2);
        } catch (...) {
        }
    }
    int handle = -1;
    for (int tentativa = 0; b && tentativa < 3; ++tentativa) {
        if (tentativa > 0) camada::Pausa(500);
        try {
            handle = b->DLLG2_IniciaDriver(QStringLiteral("COM%1").arg(porta));
        } catch (...) {
            handle = -1;
        }
        if (handle >= 0) break;
    }
    HandleDriverDLLG2 = handle;
    if (handle < 0) {
        // Nothing opened: the library has no error of its own to tell.
        EmitaBipe();
        MostreDialogoMensagem(QStringLiteral("URANO DLL - Erro nº %1").arg(handle),
                              QStringLiteral("(ErroAberturaPorta) COM%1").arg(porta), mtWarning, 0, mrOk, mbOK);
        return false;
    }
    defineTimeout(30);
    e.PortaECFAberta = true;
    return true;
}

bool ECF_Urano_FIT_LOGGER_DLLG2::FechaPortaComando(uint16_t) { return FechaPorta(); }

bool ECF_Urano_FIT_LOGGER_DLLG2::FechaPorta() {
    if (BibliotecaDLLG2* b = bibliotecaDLLG2()) {
        try {
            UltimoResultadoDLL = b->DLLG2_EncerraDriver(0);
        } catch (...) {
        }
    }
    HandleDriverDLLG2 = -1;
    frmMain().PortaECFAberta = false;
    camada::Pausa(100);
    return true;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return testado("AcertaHorarioVerao");
}

// --- Tables -------------------------------------------------------------------------------------

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeAliquotas(uint16_t porta, QString& r) {
    if (!AbrePorta(porta)) return 10;
    r.clear();
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    QStringList indices, codigos;
    for (int codigo = 0; codigo <= 15; ++codigo) {
        if (!quieto("LeAliquota", {par("CodAliquotaProgramavel", QString::number(codigo), TipoInteiro)})) {
            // A printer that stopped answering has no table left to read.
            if (UltimoResultadoDLL == 0) return 12;
            continue;
        }
        const auto icms = retorno("AliquotaICMS"), lido = retorno("CodAliquotaProgramavel");
        retorno("DescricaoAliquota");
        const auto percentual = retorno("PercentualAliquota");
        // A rate whose answer is cut or garbled leaves the tables empty, never half read.
        const auto taxa = percentual ? valorG2(*percentual) : std::nullopt;
        const auto n = lido ? inteiroG2(*lido) : std::nullopt;
        if (!icms || !taxa || !n || *n != codigo) return 12;
        if (taxa->bruto() <= 0) continue;
        indices << QString::number(*n);
        codigos << (icms->trimmed() == "N" ? "S" : "T") + TextoAliquotaECF(*taxa);
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    if (!codigos.isEmpty()) GraveAliquotasECF();
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    if (!v || v->bruto() <= 0) return 12;
    if (testado("DefineAliquota", {par("AliquotaICMS", iss ? "FALSE" : "TRUE", TipoLogico),
                                   par("PercentualAliquota", dinheiro(*v), TipoDecimal)}) != 0)
        return 12;
    QString ignorado;
    LeAliquotas(porta, ignorado);
    return 0;
}

void ECF_Urano_FIT_LOGGER_DLLG2::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    r = QString::number(v ? ECF_IndiceAliquota(*v, !iss) : 0);
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ProgramaFormaPagamento(uint16_t, const QString& nome, QString& r) {
    r.clear();
    if (nome.contains(';') || nome.contains('|')) {
        MostreMensagem(QStringLiteral("Este ECF não permite a gravação de mais de uma forma de pagamento simultaneamente!"));
        return 12;
    }
    return testado("DefineMeioPagamento", {par("DescricaoMeioPagamento", nome, TipoTexto), par("NomeMeioPagamento", nome, TipoTexto),
                                           par("PermiteVinculado", "TRUE", TipoLogico)});
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeFormasPagamento(uint16_t porta, QString& r) {
    if (!AbrePorta(porta)) return 10;
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    for (int codigo = 0; codigo <= 14; ++codigo) {
        if (!quieto("LeMeioPagamento", {par("CodMeioPagamentoProgram", QString::number(codigo), TipoInteiro)})) {
            if (UltimoResultadoDLL == 0) return 12;
            continue;
        }
        const auto nome = retorno("NomeMeioPagamento", 16, 16);
        if (!nome || nome->trimmed().isEmpty()) continue;
        const auto lido = retorno("CodMeioPagamentoProgram");
        const auto n = lido ? inteiroG2(*lido) : std::nullopt;
        if (!n || *n != codigo) {
            e.FormasPagamentoECF_Numeros.clear();
            e.FormasPagamentoECF_Nomes.clear();
            return 12;
        }
        e.FormasPagamentoECF_Numeros << QString::number(*n);
        e.FormasPagamentoECF_Nomes << nome->trimmed();
    }
    return 0;
}

int ECF_Urano_FIT_LOGGER_DLLG2::NomeiaTotalizadorNaoFiscal(uint16_t, const QString& nome, bool criar) {
    const QString procurado = nome.trimmed().toUpper();
    int codigo = 0;
    for (; codigo <= 19; ++codigo) {
        if (!quieto("LeNaoFiscal", {par("CodNaoFiscal", QString::number(codigo), TipoInteiro)})) return -1;
        const auto lido = retorno("NomeNaoFiscal", 19, 19);
        if (!lido) return -1;
        const QString n = lido->trimmed().toUpper();
        if (!n.isEmpty() && n == procurado) return codigo;
        if (n.isEmpty()) break;
    }
    if (!criar || codigo > 19) return -1;
    return quieto("DefineNaoFiscal", {par("NomeNaoFiscal", nome, TipoTexto), par("TipoNaoFiscal", "TRUE", TipoLogico)}) ? codigo : -1;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::CarregaRelatoriosGerenciais(uint16_t porta, QString& r) {
    if (!AbrePorta(porta)) return 10;
    r.clear();
    EstadoMain& e = frmMain();
    e.RelatoriosGerenciaisECF_Indices.clear();
    e.RelatoriosGerenciaisECF_Nomes.clear();
    BibliotecaDLLG2* b = bibliotecaDLLG2();
    if (!b) return 12;
    try {
        for (int codigo = 0; codigo <= 19; ++codigo) {
            b->DLLG2_LimpaParams(0);
            b->DLLG2_AdicionaParam(0, "CodGerencial", QString::number(codigo), TipoInteiro);
            UltimoResultadoDLL = b->DLLG2_ExecutaComando(0, "LeGerencial");
            if (UltimoResultadoDLL == 0) PortaPerdida();
            if (!AnalisaRetorno(false)) continue;
            const auto lido = retorno("CodGerencial");
            retorno("DescricaoGerencial");
            const auto nome = retorno("NomeGerencial");
            const auto n = lido ? inteiroG2(*lido) : std::nullopt;
            if (!n || !nome) continue;
            const QString limpo = UpperCaseSemAcentos(nome->trimmed());
            if (limpo.isEmpty()) continue;
            e.RelatoriosGerenciaisECF_Nomes << limpo;
            e.RelatoriosGerenciaisECF_Indices << QString::number(*n);
        }
    } catch (...) {
        e.RelatoriosGerenciaisECF_Indices.clear();
        e.RelatoriosGerenciaisECF_Nomes.clear();
        return 20;
    }
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::NomeiaRelatorioGerencial(uint16_t, int indice, const QString& nome, int& indiceUsado) {
    indiceUsado = 0;
    if (!quieto("DefineGerencial", {par("DescricaoGerencial", nome, TipoTexto), par("NomeGerencial", nome, TipoTexto)})) return 12;
    indiceUsado = indice;
    return 0;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::AbreCupom(uint16_t porta, const QString& documento, const QString& nome,
                                               const QString& endereco, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    Parametros p;
    if (!endereco.isEmpty()) p << par("EnderecoConsumidor", endereco, TipoTexto);
    if (!documento.isEmpty()) p << par("IdConsumidor", documento, TipoTexto);
    if (!nome.isEmpty()) p << par("NomeConsumidor", nome, TipoTexto);
    return testado("AbreCupomFiscal", p);
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                                               const QString& aliquota, const QString& quantidade, const QString& preco,
                                               const QString& unidade, const QString& desconto, const QString& acrescimo,
                                               uint16_t valorProduto, QString& r) {
    QString c = codigo.trimmed();
    if (c.size() < 13) c = IntToStrZeros(13, TextoToInteiro(c));
    return VendeItemDepartamento(porta, c, descricao, aliquota, quantidade, true, preco, unidade, desconto, false, acrescimo,
                                 QString(), valorProduto, r);
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::VendeItemDepartamento(uint16_t porta, const QString& codigoRecebido,
                                                           const QString& descricao, const QString& aliquota,
                                                           const QString& quantidade, bool, const QString& preco,
                                                           const QString& unidade, const QString& desconto,
                                                           bool percentual, const QString& acrescimo, const QString&,
                                                           uint16_t, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString codigo = codigoRecebido.trimmed();
    if (codigo.size() < 13) codigo = codigo.rightJustified(13, '0');
    if (!CodigoProdutoNumerico(codigo)) return 1;
    const std::optional<Valor> q = ValorDoTexto(quantidade), p = ValorDoTexto(preco);
    if (!q || ArredondeValor(3, *q).bruto() <= 0) return 3;
    if (!p || ArredondeValor(3, *p).bruto() <= 0) return 4;
    const Valor qtd = ArredondeValor(3, *q), unitario = ArredondeValor(3, *p);
    if (qtd.vezes(unitario) < Valor::deBruto(100)) {
        MostreMensagem(QStringLiteral("Valor de venda inválido ( <= R$ 0,00)!"));
        return 4;
    }
    const Valor d = ValorDoTexto(desconto).value_or(Valor()), a = ValorDoTexto(acrescimo).value_or(Valor());
    // The item's adjustment is a value: a percentage would be read as one, and a discount beside a
    // surcharge goes as their net, so the printed item is the stored one.
    if (d.bruto() < 0 || a.bruto() < 0 || (percentual && d.bruto() > 0)) return 12;
    if (testado("VendeItem", {par("CodAliquota", aliquota, TipoInteiro), par("CodProduto", codigo, TipoTexto),
                              par("NomeProduto", descricao.left(120), TipoTexto),
                              par("PrecoUnitario", ValorToTexto3Dec(unitario), TipoDecimal),
                              par("Quantidade", ValorToTexto3Dec(qtd), TipoDecimal), par("Unidade", unidade, TipoTexto)}) != 0)
        return 12;
    const Valor ajuste = ArredondeValor(2, a - d);
    if (ajuste.bruto() != 0 &&
        testado("AcresceItemFiscal", {par("Cancelar", "FALSE", TipoLogico), par("ValorAcrescimo", dinheiro(ajuste), TipoDecimal)}) != 0)
        return 12;
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::VendeItemValores(uint16_t porta, const QString& codigoRecebido,
                                                      const QString& descricao, const QString& aliquota, Valor quantidade,
                                                      Valor preco, Valor total, Valor desconto, Valor acrescimo,
                                                      const QString& unidade, uint16_t valorProduto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString codigo;
    if (const uint16_t recusa = ConfiraItemValores(codigoRecebido, quantidade, preco, QString(), MostreErro, codigo))
        return recusa;
    return VendeItemDepartamento(porta, codigo, descricao.left(120), aliquota, ValorToTexto3Dec(quantidade), true,
                                 ValorToTexto3Dec(preco), unidade, ValorToTexto(desconto), false, ValorToTexto(acrescimo),
                                 ValorToTexto3Dec(total), valorProduto, r);
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return testado("CancelaItemFiscal");
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return testado("CancelaItemFiscal", {par("NumItem", QString::number(item), TipoInteiro)});
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::CancelaCupom(uint16_t, QString& r) {
    r.clear();
    return testado("CancelaCupom");
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::SubTotal(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!quieto("LeMoeda", {par("NomeDadoMonetario", "TotalDocLiquido", TipoTexto)})) return 12;
    const auto t = retornoConferido("ValorMoeda");
    // A subtotal that was not read is not zero.
    const auto v = t ? valorG2(*t) : std::nullopt;
    if (!v) return 12;
    r = dinheiro(*v);
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!quieto("LeInteiro", {par("NomeInteiro", "COO", TipoTexto)})) return 12;
    const auto t = retornoConferido("ValorInteiro");
    const auto coo = t ? inteiroG2(*t) : std::nullopt;
    if (!coo || *coo <= 0) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    PagamentosCupom.limpe();
    const std::optional<Valor> v = ValorDoTexto(ajuste);
    if (!v) return 12;
    const Valor valor = ArredondeValor(2, *v);
    if (valor.bruto() == 0) return 0;
    if (!AbrePorta(porta)) return 10;
    return testado("AcresceSubtotal", {par("Cancelar", "false", TipoLogico), par("ValorAcrescimo", dinheiro(valor), TipoDecimal)});
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::EfetuaFormaPagamento(uint16_t, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    Parametros p;
    if (forma.trimmed().toUpper() == "DINHEIRO") p << par("CodMeioPagamento", "-2", TipoInteiro);
    else p << par("NomeMeioPagamento", forma, TipoTexto);
    p << par("Valor", valor, TipoDecimal);
    if (testado("PagaCupom", p) != 0) return 12;
    UltimaFormaPagamento = forma;
    UltimoValorPagamento = ValorDoTexto(valor).value_or(Valor());
    PagamentosCupom.acrescente(forma, dinheiro(UltimoValorPagamento));
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString texto = mensagem.toUpper().left(384);
    Parametros p;
    if (!texto.isEmpty()) p << par("TextoPromocional", texto, TipoTexto);
    return testado("EncerraDocumento", p);
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::FechaCupom(uint16_t porta, const QString& ajuste, const QString&,
                                                const QString& mensagem, QString&) {
    if (!AbrePorta(porta)) return 10;
    if (!ValorDoTexto(ajuste)) return 12;
    const QString texto = mensagem.toUpper().left(480);
    QString ignorado;
    if (const uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, ignorado); resultado != 0) return resultado;
    // Cash pays the total after the discount or surcharge, so the printed change is right.
    QString subtotal;
    if (SubTotal(porta, subtotal) != 0) {
        MostreErro(QStringLiteral("Não foi possível retornar o sub-total do cupom!"));
        return 12;
    }
    UltimaFormaPagamento = QStringLiteral("DINHEIRO");
    UltimoValorPagamento = ValorDoTexto(subtotal).value_or(Valor());
    PagamentosCupom.limpe();
    PagamentosCupom.acrescente(UltimaFormaPagamento, subtotal);
    if (testado("PagaCupom", {par("CodMeioPagamento", "-2", TipoInteiro), par("Valor", subtotal, TipoDecimal)}) != 0) return 12;
    Parametros p;
    if (!texto.isEmpty()) p << par("TextoPromocional", texto, TipoTexto);
    return testado("EncerraDocumento", p);
}

int ECF_Urano_FIT_LOGGER_DLLG2::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(0, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_Urano_FIT_LOGGER_DLLG2::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString r;
    return FechaCupom(0, QStringLiteral("0,00"), QStringLiteral("0,00"), mensagem, r) == 0 ? 1 : 12;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = true;
    if (!AbrePorta(porta)) return 10;
    if (!quieto("LeIndicador", {par("NomeIndicador", "DocumentoAberto", TipoTexto)})) return 12;
    // A state that could not be read is not "nothing open": the indicator's value as the command's
    // returns name it, 0 or 1.
    const auto t = retornoConferido("ValorTextoIndicador");
    if (!t || (t->trimmed() != QLatin1String("0") && t->trimmed() != QLatin1String("1"))) return 12;
    aberto = t->trimmed() == QLatin1String("1");
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::CupomFiscalAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    bool lido = false;
    const uint16_t resultado = DocumentoAberto(porta, lido);
    if (resultado != 0) return resultado;
    aberto = lido;
    return 0;
}

// --- Day, readings and printer data -------------------------------------------------------------

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    defineTimeout(180);
    const uint16_t resultado = testado("EmiteReducaoZ");
    defineTimeout(30);
    return resultado;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return testado("EmiteLeituraX", {par("Destino", "I", TipoTexto)});
}

int ECF_Urano_FIT_LOGGER_DLLG2::LeiaImpressao(QStringList& linhas) {
    linhas.clear();
    BibliotecaDLLG2* b = bibliotecaDLLG2();
    if (!b) return -1;
    static const QString inicio = QStringLiteral("TextoImpressao=\"");
    QString linha;
    int erro = 0;
    for (int pedacos = 0; pedacos < 100000; ++pedacos) {
        QString resposta;
        comando(QStringLiteral("LeImpressao"));
        try {
            const int codigo = b->DLLG2_ObtemCodErro(0);
            if (UltimoResultadoDLL != 1 || codigo != 0) {
                erro = codigo != 0 ? codigo : -1;
                break;
            }
            // Always the whole room: a piece longer than the one before is not cut.
            resposta = b->DLLG2_ObtemRetornos(0, 4000);
        } catch (...) {
            erro = -1;
            break;
        }
        // An answer that is not the printout is no printout.
        if (!resposta.startsWith(inicio) || !resposta.endsWith('"') || resposta.size() < inicio.size() + 1) {
            erro = -1;
            break;
        }
        const QString texto = resposta.mid(inicio.size(), resposta.size() - inicio.size() - 1);
        if (texto.isEmpty()) break;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto[i];
            if (c == '\n') {
                linhas << linha;
                linha.clear();
            } else if (c == QChar(27)) {
                ++i;
            } else {
                linha += c;
                if (linha.size() == 48) {
                    linhas << linha;
                    linha.clear();
                }
            }
        }
    }
    // The text after the last line end is part of the reading too.
    if (erro == 0 && !linha.isEmpty()) linhas << linha;
    if (erro != 0) linhas.clear();
    return erro;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeituraXSerial(uint16_t, QString& r, QStringList& linhas) {
    r.clear();
    linhas.clear();
    if (testado("EmiteLeituraX", {par("Destino", "S", TipoTexto)}) != 0) return 12;
    QStringList lidas;
    // A reading that broke off is no reading.
    if (LeiaImpressao(lidas) != 0) return 12;
    linhas = lidas;
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    if (!AbrePorta(porta)) return 10;
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::DataHoraReducao(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return 12;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::DataMovimento(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!quieto("LeData", {par("NomeData", "DataAbertura", TipoTexto)})) return 12;
    const auto t = retorno("ValorData");
    if (!t) return 12;
    const QDate d = QDate::fromString(t->trimmed(), "dd/MM/yyyy");
    if (!d.isValid()) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString nome = variavel.trimmed().toUpper();
    QString comandoLido, parametro, valorParametro, valor;
    if (nome == "00") comandoLido = "LeTexto", parametro = "NomeTexto", valorParametro = "NumeroSerieECF", valor = "ValorTexto";
    else if (nome == "DATA") comandoLido = "LeData", parametro = "NomeData", valorParametro = "Data", valor = "ValorData";
    else if (nome == "HORA") comandoLido = "LeHora", parametro = "NomeHora", valorParametro = "Hora", valor = "ValorHora";
    else if (nome == "DATAULTREDUCAO") return 12;
    else return 0;
    if (!quieto(comandoLido, {par(parametro, valorParametro, TipoTexto)})) return 12;
    const auto t = retorno(valor);
    if (!t || t->trimmed().isEmpty()) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::NumeroSerie(uint16_t porta, QString& r) { return LeVariavel(porta, QStringLiteral("00"), r); }

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::NumeroReducoes(uint16_t porta, int32_t& n) {
    n = -1;
    if (!AbrePorta(porta)) return 10;
    if (testado("LeInteiro", {par("NomeInteiro", "CRZ", TipoTexto)}) != 0) return 12;
    const auto t = retornoConferido("ValorInteiro");
    const auto crz = t ? inteiroG2(*t) : std::nullopt;
    if (!crz || *crz < 1) return 12;
    n = int32_t(*crz);
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::GrandeTotal(Valor& total) {
    total = {};
    // A port never opened answers nothing: the total is no 0 then.
    if (!AbrePorta(uint16_t(frmMain().PortaECF))) return 10;
    if (!quieto("LeMoeda", {par("NomeDadoMonetario", "GT", TipoTexto)})) return 12;
    const auto t = retornoConferido("ValorMoeda");
    const auto v = t ? valorG2(*t) : std::nullopt;
    if (!v || v->bruto() < 0) return 12;
    total = ArredondeValor(2, *v);
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial,
                                                              const QString& final_, QChar tipo, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    defineTimeout(180);
    const uint16_t resultado =
        testado("EmiteLeituraMF", {par("DataInicial", dataG2(inicial), TipoData), par("DataFinal", dataG2(final_), TipoData),
                                   par("Destino", "I", TipoTexto),
                                   par("LeituraSimplificada", tipo == 'c' ? "FALSE" : "TRUE", TipoLogico)});
    defineTimeout(30);
    return resultado;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial,
                                                                 const QString& final_, QChar tipo, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    defineTimeout(180);
    const uint16_t resultado =
        testado("EmiteLeituraMF", {par("ReducaoInicial", inicial.trimmed(), TipoInteiro),
                                   par("ReducaoFinal", final_.trimmed(), TipoInteiro), par("Destino", "I", TipoTexto),
                                   par("LeituraSimplificada", tipo == 'c' ? "FALSE" : "TRUE", TipoLogico)});
    defineTimeout(30);
    return resultado;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::leituraSerial(uint16_t porta, const Parametros& faixa, QChar tipo, const QString& arquivo,
                                                   const QString& nomeArquivo, QString& r, QStringList& linhas) {
    linhas.clear();
    r.clear();
    if (!AbrePorta(porta)) return 10;
    defineTimeout(180);
    Parametros p = faixa;
    p << par("Destino", "S", TipoTexto) << par("LeituraSimplificada", tipo.toUpper() == 'S' ? "TRUE" : "FALSE", TipoLogico);
    if (testado("EmiteLeituraMF", p) != 0) {
        defineTimeout(30);
        return 12;
    }
    QDir().mkpath(frmMain().PastaTemp);
    const QString caminhoArquivo = caminho(frmMain().PastaTemp, arquivo);
    QFile::remove(caminhoArquivo);
    QStringList lidas;
    const int erro = LeiaImpressao(lidas);
    if (erro == 0 && !lidas.isEmpty()) SaveFileFromStringList(caminhoArquivo, lidas);
    defineTimeout(30);
    if (!QFile::exists(caminhoArquivo)) return 12;
    // The printout is judged as the file holds it before it is signed: a byte no reading holds
    // would go out signed.
    if (!LeiaArquivoExternoRelatando(caminhoArquivo, linhas)) return 12;
    linhas = lidas;
    if (EntregueArquivoFiscal(caminhoArquivo, nomeArquivo) == 0 && !LeiaArquivoExternoRelatando(caminhoArquivo, linhas))
        return 12;
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial,
                                                                    const QString& final_, QChar tipo, QString& r,
                                                                    QStringList& linhas) {
    return leituraSerial(porta, {par("DataInicial", dataG2(inicial), TipoData), par("DataFinal", dataG2(final_), TipoData)}, tipo,
                         QStringLiteral("LEITURAMFISCAL_DATA.TXT"), QStringLiteral("LEITURAMFISCAL_DATA"), r, linhas);
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial,
                                                                       const QString& final_, QChar tipo, QString& r,
                                                                       QStringList& linhas) {
    return leituraSerial(porta, {par("ReducaoInicial", inicial.trimmed(), TipoInteiro), par("ReducaoFinal", final_.trimmed(), TipoInteiro)},
                         tipo, QStringLiteral("LEITURAMFISCAL_REDUCAO.TXT"), QStringLiteral("LEITURAMFISCAL_REDUCAO"), r, linhas);
}

// --- Reports, vouchers and non-fiscal operations ------------------------------------------------

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (testado("AbreGerencial", {par("CodGerencial", "00", TipoInteiro)}) != 0) return 12;
    if (texto.isEmpty()) return 0;
    return testado("ImprimeTexto", {par("TextoLivre", texto.left(480), TipoTexto)});
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return testado("EncerraDocumento");
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int n, QString& r) {
    return ImprimeRelatorioGerencialNomeado(porta, QString(), linhas, n, r);
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ImprimeRelatorioGerencialNomeado(uint16_t porta, const QString& titulo,
                                                                      const QStringList& linhas, int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    uint16_t resultado = 12;
    const QStringList todas = copias(linhas, n);
    quieto("EncerraDocumento");
    const QString codigo = titulo.isEmpty() ? QStringLiteral("00") : IntToStrZeros(2, ECF_IndiceRelatorioGerencial(titulo));
    if (testado("AbreGerencial", {par("CodGerencial", codigo, TipoInteiro)}) == 0) {
        QString bloco;
        bool falhou = false;
        for (int i = 0; i < todas.size() && !falhou; ++i) {
            bloco += linha48(todas[i], true);
            if (bloco.size() + 48 > 300 || i == todas.size() - 1) {
                falhou = testado("ImprimeTexto", {par("TextoLivre", bloco, TipoTexto)}) != 0;
                bloco.clear();
                QCoreApplication::processEvents();
            }
        }
        if (!falhou) {
            quieto("EncerraDocumento");
            resultado = 0;
        }
    }
    defineTimeout(30);
    return resultado;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString& forma, int, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (PagamentosCupom.chaves.isEmpty())
        return testado("AbreCreditoDebito", {par("NomeMeioPagamento", UltimaFormaPagamento, TipoTexto),
                                             par("Valor", dinheiro(UltimoValorPagamento), TipoDecimal)});
    for (const qsizetype i : PagamentosCupom.ordemVinculado(forma))
        if (quieto("AbreCreditoDebito", {par("NomeMeioPagamento", PagamentosCupom.chaves[i], TipoTexto),
                                         par("Valor", PagamentosCupom.valores[i], TipoDecimal)}))
            return 0;
    AnalisaRetorno(true);
    return 12;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (texto.isEmpty() || texto.size() > 480) return 12;
    return testado("ImprimeTexto", {par("TextoLivre", texto, TipoTexto)});
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return testado("EncerraDocumento");
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma,
                                                                 const QStringList& linhas, int n, QString& r) {
    if (!AbrePorta(porta)) return 10;
    if (linhas.size() >= 301) return ImprimaRelatorioGerencial(porta, linhas, n, r);
    const QStringList todas = copias(linhas, n);
    if (AbreComprovanteNaoFiscalVinculado(porta, forma, coo, r) != 0) {
        MostreMensagem(QStringLiteral("Erro ao abrir comprovante!"));
        return 12;
    }
    QString bloco;
    for (int i = 0; i < todas.size(); ++i) {
        bloco += linha48(todas[i], false);
        if (bloco.size() + 48 >= 480 || i == todas.size() - 1) {
            if (const uint16_t resultado = UsaComprovanteNaoFiscalVinculado(porta, bloco, r); resultado != 0) {
                MostreMensagem(QStringLiteral("Erro ao imprimir linhas do comprovante!"));
                return resultado;
            }
            bloco.clear();
            QCoreApplication::processEvents();
        }
    }
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::SangriaSuprimento(uint16_t, const QString& tipo, const QString& valor, QString& r) {
    r.clear();
    const QString t = tipo.trimmed().toUpper();
    if (t != "SA" && t != "SU") return 0;
    const QString nome = t == "SA" ? QStringLiteral("Sangria") : QStringLiteral("Suprimento");
    const Parametros item{par("NomeNaoFiscal", nome, TipoTexto), par("Valor", valor, TipoDecimal)};
    if (!quieto("EmiteItemNaoFiscal", item)) {
        // A printer that does not know the totalizer yet learns it, and the item goes again.
        if (!quieto("DefineNaoFiscal", {par("NomeNaoFiscal", nome, TipoTexto), par("TipoNaoFiscal", t == "SA" ? "FALSE" : "TRUE", TipoLogico)}))
            return 12;
        if (!quieto("EmiteItemNaoFiscal", item)) return 12;
    }
    if (t == "SU" && testado("PagaCupom", {par("CodMeioPagamento", "-2", TipoInteiro), par("Valor", valor, TipoDecimal)}) != 0)
        return 12;
    return testado("EncerraDocumento");
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::RecebimentoNaoFiscal(uint16_t, int indice, const QString& forma, const QString& valor,
                                                          QString&) {
    const EstadoMain& e = frmMain();
    QString codigo = QStringLiteral("-2");
    const qsizetype posicao = e.FormasPagamentoECF_Nomes.indexOf(forma);
    if (posicao < 0) {
        MostreInformacao(QStringLiteral("A forma de pagamento selecionada (%1) não está cadastrada no ECF.\rO recebimento "
                                        "não fiscal será finalizado com a forma de pagamento DINHEIRO.")
                             .arg(forma));
    } else {
        codigo = e.FormasPagamentoECF_Numeros.value(posicao);
    }
    // The item that did not go is no receipt: the payment would close an empty document.
    if (!quieto("EmiteItemNaoFiscal", {par("CodNaoFiscal", QString::number(indice), TipoInteiro), par("Valor", valor, TipoDecimal)}))
        return 12;
    if (testado("PagaCupom", {par("CodMeioPagamento", codigo, TipoInteiro), par("Valor", valor, TipoDecimal)}) != 0) return 12;
    return testado("EncerraDocumento");
}

void ECF_Urano_FIT_LOGGER_DLLG2::AcionaGaveta(uint16_t porta) {
    if (AbrePorta(porta)) quieto("AbreGaveta", {par("TempoAcionamentoGaveta", "1000", TipoInteiro)});
}

// --- Identity and fiscal files ------------------------------------------------------------------

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) {
    marca.clear();
    modelo.clear();
    tipo.clear();
    QStringList lidos;
    for (const char* nome : {"TipoECF", "Marca", "Modelo"}) {
        if (comando("LeTexto", {par("NomeTexto", nome, TipoTexto)}) != 1) return 12;
        const auto t = retorno("ValorTexto");
        if (!t || t->trimmed().isEmpty()) return 12;
        lidos << t->trimmed();
    }
    tipo = lidos[0];
    marca = lidos[1];
    modelo = lidos[2];
    return 0;
}

Valor ECF_Urano_FIT_LOGGER_DLLG2::CNPJ() {
    if (!quieto("LeTexto", {par("NomeTexto", "CNPJ", TipoTexto)})) return {};
    const auto t = retorno("ValorTexto", 20);
    if (!t) return {};
    const QString digitos = ReturnSoDigitos(*t);
    return CPFCNPJValido(digitos) ? Valor::deInteiro(digitos.toLongLong()) : Valor();
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::DadosSoftwareBasico(QString&, QString&, QString&, QChar&) { return 12; }

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::VersaoFirmware(QString& r) {
    r.clear();
    if (comando("LeTexto", {par("NomeTexto", "VersaoSW", TipoTexto)}) != 1) return 12;
    const auto t = retorno("ValorTexto");
    if (!t || t->trimmed().isEmpty()) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::contador(uint16_t porta, const QString& nome, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!quieto("LeInteiro", {par("NomeInteiro", nome, TipoTexto)})) return 12;
    const auto t = retornoConferido("ValorInteiro");
    if (!t || !inteiroG2(*t)) return 12;
    r = t->trimmed();
    return 0;
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ContadorCupomFiscal(uint16_t porta, QString& r) { return contador(porta, "CCF", r); }
uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ContadorOperacoesNaoFiscais(uint16_t porta, QString& r) { return contador(porta, "GNF", r); }
uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ContadorComprovantesCredito(uint16_t porta, QString& r) { return contador(porta, "CDC", r); }
uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ContadorRelatoriosGerenciais(uint16_t porta, QString& r) { return contador(porta, "GRG", r); }
uint16_t ECF_Urano_FIT_LOGGER_DLLG2::ContadorReducoesZ(uint16_t porta, QString& r) { return contador(porta, "CRZ", r); }

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t tipo,
                                                QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    Parametros p{par("Destino", "S", TipoTexto), par("TipoDocumento", "T", TipoTexto)};
    if (tipo == 1) p << par("DataInicial", dataG2(inicial), TipoData) << par("DataFinal", dataG2(final_), TipoData);
    else if (tipo == 2)
        p << par("COOInicial", IntToStrZeros(6, TextoToInteiro(inicial.trimmed())), TipoCOO)
          << par("COOFinal", IntToStrZeros(6, TextoToInteiro(final_.trimmed())), TipoCOO);
    if (testado("EmiteLeituraFitaDetalhe", p) != 0) return 12;
    QStringList linhas;
    if (LeiaImpressao(linhas) != 0 || linhas.isEmpty()) return 12;
    QDir().mkpath(frmMain().PastaTemp);
    const QString retornoArquivo = caminho(frmMain().PastaTemp, "RETORNO.TXT");
    if (!SaveFileFromStringList(retornoArquivo, linhas)) return 12;
    return EntregueArquivoFiscal(retornoArquivo, QStringLiteral("EspelhoMFD"));
}

uint16_t ECF_Urano_FIT_LOGGER_DLLG2::GereArquivoCAT52(uint16_t porta, const QString& inicial, const QString& final_, int modo,
                                                      const QString& pasta) {
    FonteCAT52 fonte;
    fonte.arquivoMemoria = QStringLiteral("URANO.TDM");
    // The serial number on an instance of the library of its own, closed again in every case.
    fonte.numeroSerie = [porta]() -> std::optional<QString> {
        BibliotecaDLLG2* b = bibliotecaDLLG2();
        if (!b) return std::nullopt;
        int handle = -1;
        std::optional<QString> serie;
        try {
            handle = b->DLLG2_IniciaDriver(QStringLiteral("COM%1").arg(porta));
            if (handle < 0) return std::nullopt;
            b->DLLG2_ConfiguraDriver(handle, 115200);
            b->DLLG2_LimpaParams(handle);
            b->DLLG2_AdicionaParam(handle, "NomeTexto", "NumeroSerieECF", TipoTexto);
            if (b->DLLG2_ExecutaComando(handle, "LeTexto") == 1 && b->DLLG2_ObtemCodErro(handle) == 0) {
                QByteArray buffer = BufferResposta(50);
                b->DLLG2_Retorno(handle, 0, "ValorTexto", 4000, buffer);
                const QString t = TextoBuffer(buffer).trimmed();
                if (b->DLLG2_ObtemCodErro(handle) == 0 && !t.isEmpty()) serie = t;
            }
        } catch (...) {
            serie.reset();
        }
        try {
            if (handle >= 0) b->DLLG2_EncerraDriver(handle);
        } catch (...) {
        }
        return serie;
    };
    return ::GereArquivoCAT52(porta, inicial, final_, modo == 1, pasta, fonte);
}
