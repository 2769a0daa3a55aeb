#include "printers/ecf_itautec_1eii.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/impfiscal.h"
#include "printers/itautec_mensagens.h"
#include "printers/servicos_driver.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

using namespace driverecf;

namespace itautec1eii {

QString dinheiroIta(Valor v) { return ValorToTexto(ArredondeValor(2, v)); }
QString tresCasasIta(Valor v) { return ValorToTexto3Dec(ArredondeValor(3, v)); }

bool inteiroIta(const QString& t) {
    static const QRegularExpression forma(QStringLiteral("^-?\\d+$"));
    return forma.match(t).hasMatch();
}

// Capitals for a to z only, as the printer's character set has no others.
QString maiusculasIta(QString t) {
    for (QChar& c : t)
        if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 32);
    return t;
}

QByteArray bufferIta() { return QByteArray(256, '\0'); }

// The printer's two state flags, each 0 or 1 once the library answered: they start as neither, so
// a library that wrote nothing into them gives no state (-2), never "nothing open".
int estadoIta(BibliotecaECFAPI& b, uint8_t& cupom, uint8_t& bloqueio) {
    cupom = bloqueio = 0xFF;
    const int resultado = b.E4StaECF(cupom, bloqueio);
    if (resultado != 0) return resultado;
    return cupom > 1 || bloqueio > 1 ? -2 : 0;
}

QStringList copiasIta(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
    return todas;
}

}  // namespace itautec1eii

using namespace itautec1eii;

std::optional<QString> DigitosECFAPI(const QByteArray& buffer, int largura) {
    if (!buffer.contains('\0')) return std::nullopt;
    const QString t = TextoBuffer(buffer);
    if (t.size() != largura || !CampoNumero(t, 1, largura)) return std::nullopt;
    return t;
}

ECF_Itautec_POS4000_ECF_IF_1EII_v100& DriverItautec1EII() {
    static ECF_Itautec_POS4000_ECF_IF_1EII_v100 d;
    return d;
}

int ECF_Itautec_POS4000_ECF_IF_1EII_v100::chame(const std::function<int(BibliotecaECFAPI&)>& chamada) {
    UltimoResultadoDLL = ResultadoBiblioteca(biblioteca(), chamada, 0x0B35, 0x0B29);
    return UltimoResultadoDLL;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::teste(const std::function<int(BibliotecaECFAPI&)>& chamada) {
    if (chame(chamada) == 0) return 0;
    MostraErro(uint16_t(UltimoResultadoDLL));
    return 12;
}

int ECF_Itautec_POS4000_ECF_IF_1EII_v100::tente(int n, int pausa, bool perguntar,
                                                const std::function<int(BibliotecaECFAPI&)>& chamada) {
    for (;;) {
        const qint64 inicio = relogio().milissegundos();
        for (int tentativa = 0; tentativa < n; ++tentativa) {
            if (tentativa > 0) {
                // One deadline for the whole repetition, whatever the count allows.
                if (relogio().milissegundos() - inicio + pausa > PrazoRepeticaoMs) break;
                camada::Pausa(pausa);
            }
            if (chame(chamada) == 0) return 0;
        }
        if (!perguntar || !ImpFiscal_PerguntaRepetir()) return UltimoResultadoDLL;
    }
}

void ECF_Itautec_POS4000_ECF_IF_1EII_v100::MostraErro(uint16_t codigo) { MostraErroItautec(codigo); }

// --- Port and settings --------------------------------------------------------------------------

bool ECF_Itautec_POS4000_ECF_IF_1EII_v100::AbrePorta(uint16_t porta) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    if (teste([&](BibliotecaECFAPI& b) { return b.E4Open(porta, 1); }) != 0) return false;
    e.PortaECFAberta = true;
    return true;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QByteArray data = bufferIta(), hora = bufferIta(), reducao = bufferIta();
    uint8_t verao = 0, outro = 0;
    if (teste([&](BibliotecaECFAPI& b) { return b.E4RdData(data, hora, verao, reducao, outro); }) != 0) return 12;
    return teste([&](BibliotecaECFAPI& b) { return b.E4Verao(verao ? 0 : 1); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::ResetaImpressora(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return chame([](BibliotecaECFAPI& b) { return b.E4Reset(4); }) == 0 ? 0 : 12;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    if (!AbrePorta(porta)) return 10;
    for (const auto& [de, ate, letra] : {std::tuple{20, 29, 'T'}, std::tuple{36, 39, 'S'}}) {
        for (int registro = de; registro <= ate; ++registro) {
            QByteArray legenda = bufferIta(), segundo = bufferIta();
            if (chame([&](BibliotecaECFAPI& b) { return b.E4VerRP(registro, legenda, segundo); }) != 0) break;
            const std::optional<Valor> taxa = ValorDoTexto(TextoBuffer(legenda));
            if (!taxa || taxa->bruto() <= 0) break;
            e.IndicesAliquotasECF << QString::number(registro);
            e.AliquotasECF << QChar(letra) + TextoAliquotaECF(*taxa);
        }
    }
    return 0;
}

bool ECF_Itautec_POS4000_ECF_IF_1EII_v100::programacaoBloqueada(uint16_t porta) {
    if (!AbrePorta(porta)) return true;
    uint8_t cupom = 0, bloqueio = 0;
    if (teste([&](BibliotecaECFAPI& b) { return estadoIta(b, cupom, bloqueio); }) != 0) return true;
    return bloqueio != 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::ProgramaAliquota(uint16_t porta, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    if (programacaoBloqueada(porta)) return 12;
    if (iss) {
        MostreInformacao(QStringLiteral("(ITAUTEC) Inclusão de alíquotas de ISS não implementada. Entre em contato com a Pemu Sistemas."));
        return 12;
    }
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    if (!v || v->bruto() <= 0) return 12;
    uint8_t numero = 0;
    return teste([&](BibliotecaECFAPI& b) { return b.E4RPCria(2, dinheiroIta(*v), QByteArray("+"), numero); });
}

void ECF_Itautec_POS4000_ECF_IF_1EII_v100::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    r = QString::number(v ? ECF_IndiceAliquota(*v, !iss) : 0);
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::ProgramaFormaPagamento(uint16_t porta, const QString& nomes, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (programacaoBloqueada(porta)) return 12;
    if (QFile::exists(caminho(frmMain().PastaDados, "CONVERSAOFORMAPG.ECF"))) return 12;
    QString ignorado;
    LeFormasPagamento(porta, ignorado);
    for (const QString& bruto : nomes.split('|')) {
        const QString nome = bruto.trimmed();
        if (nome.isEmpty() || ECF_IndiceFormaPagamento(nome) >= 1) continue;
        uint8_t numero = 0;
        if (chame([&](BibliotecaECFAPI& b) { return b.E4RPCria(5, nome, QByteArray("+"), numero); }) != 0) return 12;
    }
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeFormasPagamento(uint16_t porta, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    if (!AbrePorta(porta)) return 10;
    for (int registro = 60; registro <= 78; ++registro) {
        QByteArray legenda = bufferIta(), segundo = bufferIta();
        if (chame([&](BibliotecaECFAPI& b) { return b.E4VerRP(registro, legenda, segundo); }) != 0) continue;
        const QString nome = TextoBuffer(legenda).trimmed();
        if (nome.isEmpty()) break;
        e.FormasPagamentoECF_Numeros << QString::number(registro);
        e.FormasPagamentoECF_Nomes << nome;
    }
    GraveFormasPagamentoECF();
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeTotalizadoresNaoFiscais(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    TabelaNaoFiscaisECF& t = frmMain().TotalizadoresNaoFiscaisECF;
    t = {};
    for (int registro = 40; registro <= 58; ++registro) {
        QByteArray legenda = bufferIta(), segundo = bufferIta();
        if (chame([&](BibliotecaECFAPI& b) { return b.E4VerRP(registro, legenda, segundo); }) != 0) continue;
        const QString nome = TextoBuffer(legenda);
        if (nome.trimmed().isEmpty()) break;
        t.Codigos << QString::number(registro);
        t.Nomes << nome;
    }
    t.CodigoSangria = ECF_CodigoNaoFiscal(QStringLiteral("SANGRIA"));
    t.CodigoSuprimento = ECF_CodigoNaoFiscal(QStringLiteral("SUPRIMENTO"));
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::ProgramaDepartamentos(uint16_t porta, const QString& nome, QString& r) {
    r.clear();
    if (programacaoBloqueada(porta)) return 12;
    QString n = nome;
    QByteArray sinal("+");
    if (n.startsWith('-')) {
        n.remove(0, 1);
        sinal = "-";
    }
    if (n.startsWith('+')) {
        n.remove(0, 1);
        sinal = "+";
    }
    uint8_t numero = 0;
    return chame([&](BibliotecaECFAPI& b) { return b.E4RPCria(1, n, sinal, numero); }) == 0 ? 0 : 12;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::AbreCupom(uint16_t porta, const QString& documento, const QString&,
                                                         const QString&, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([](BibliotecaECFAPI& b) { return b.E4IniCP(2, QString()); }) != 0) return 12;
    int impressas = 0;
    const auto imprima = [&](const QString& linha) {
        chame([&](BibliotecaECFAPI& b) { return b.E4Print(linha.leftJustified(39, ' ', true)); });
        ++impressas;
    };
    for (QString resto = documento; !resto.isEmpty() && impressas < 3; resto.remove(0, 39))
        if (const QString pedaco = resto.left(39).trimmed(); !pedaco.isEmpty()) imprima(pedaco);
    QStringList cabecalho;
    CarregueArquivoTexto(caminho(frmMain().PastaPrograma, "CABECALHO.TXT"), cabecalho);
    for (int i = 0; i < cabecalho.size() && (i == 0 || impressas < 3); ++i) imprima(cabecalho[i]);
    if (impressas < 3) imprima(QStringLiteral("-------- PRODUTOS E/OU SERVICOS --------"));
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::venda(uint16_t porta, const QString& codigo, const QString& descricao,
                                                     const QString& aliquota, const QString& quantidade, const QString& preco,
                                                     const QString& desconto, bool percentual) {
    if (!AbrePorta(porta)) return 10;
    const QString codigo13 = codigo.trimmed().rightJustified(13, '0');
    if (!inteiroIta(codigo13)) return 1;
    const std::optional<Valor> q = ValorDoTexto(quantidade);
    if (!q || ArredondeValor(3, *q).bruto() <= 0) return 3;
    const std::optional<Valor> p = ValorDoTexto(preco);
    if (!p || ArredondeValor(3, *p).bruto() <= 0) return 4;
    const Valor qtd = ArredondeValor(3, *q), unitario = ArredondeValor(3, *p);
    // A price the command cannot carry whole would print another total than the till keeps.
    if (ArredondeValor(casasPreco(), unitario) != unitario) {
        MostreErro(QStringLiteral("ITAUTEC: Preço unitário com mais de %1 casas decimais não aceito pelo ECF!").arg(casasPreco()));
        return 12;
    }
    const Valor valorItem = ArredondeValor(2, qtd.vezes(unitario));
    const std::optional<Valor> d = ValorDoTexto(desconto.trimmed().isEmpty() ? QStringLiteral("0") : desconto);
    if (!d) return 12;
    const Valor valorDesconto = percentual ? ArredondeValor(2, valorItem.vezes(*d).divididoPor(Valor::deInteiro(100))) : ArredondeValor(2, *d);
    // A discount of the whole item cannot be printed: the item is refused before it is sent, so
    // that the till and the printer keep the same total.
    if (valorDesconto.bruto() > 0 && valorDesconto >= valorItem) {
        MostreErro(QStringLiteral("ITAUTEC: Desconto igual ou maior que o valor do item!"));
        return 12;
    }
    const int indice = aliquota.trimmed().toInt();
    if (teste([&](BibliotecaECFAPI& b) {
            return b.E4IteCF(indice, codigo13, descricao.left(80), tresCasasIta(qtd),
                             casasPreco() == 3 ? tresCasasIta(unitario) : dinheiroIta(unitario));
        }) != 0)
        return 12;
    AliquotaUltimoItem = aliquota;
    if (valorDesconto.bruto() > 0) {
        if (chame([&](BibliotecaECFAPI& b) {
                return b.E4DesIt(0, indice, 0, dinheiroIta(valorDesconto), QStringLiteral("DESCONTO"));
            }) != 0) {
            MostraErro(uint16_t(UltimoResultadoDLL));
            return 13;
        }
    }
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                                                         const QString& aliquota, const QString& quantidade,
                                                         const QString& preco, const QString&, const QString& desconto,
                                                         const QString&, uint16_t, QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, aliquota, quantidade, preco, desconto, false);
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::VendeItemDepartamento(uint16_t porta, const QString& codigo,
                                                                     const QString& descricao, const QString& aliquota,
                                                                     const QString& quantidade, bool, const QString& preco,
                                                                     const QString&, const QString& desconto, bool percentual,
                                                                     const QString&, const QString&, uint16_t, QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, aliquota, quantidade, preco, desconto, percentual);
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::VendeItemValores(uint16_t porta, const QString& codigo,
                                                                const QString& descricao, const QString& aliquota,
                                                                Valor quantidade, Valor preco, Valor, Valor desconto, Valor,
                                                                const QString&, uint16_t, QString& r) {
    r.clear();
    if (!inteiroIta(codigo.trimmed().rightJustified(13, '0'))) {
        MostreErro(QStringLiteral("ITAUTEC: Código do produto passado como parâmetro inválido!"));
        return 12;
    }
    if (quantidade.bruto() <= 0) {
        MostreErro(QStringLiteral("ITAUTEC: Quantidade de venda passada como parâmetro inválida!"));
        return 3;
    }
    if (preco.bruto() <= 0) {
        MostreErro(QStringLiteral("ITAUTEC: Preço unitário de venda passado como parâmetro inválido!"));
        return 4;
    }
    return venda(porta, codigo, descricao, aliquota, tresCasasIta(quantidade), tresCasasIta(preco), dinheiroIta(desconto), false);
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaECFAPI& b) { return b.E4CanIt(0, 0, QStringLiteral("0,00"), QStringLiteral("CANCELAMENTO")); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([&](BibliotecaECFAPI& b) { return b.E4CanIt(0, item, QStringLiteral("0,00"), QStringLiteral("CANCELAMENTO")); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::CancelaCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaECFAPI& b) { return b.E4CanCup(); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::SubTotal(uint16_t porta, QString& r) {
    r = QStringLiteral("0,00");
    if (!AbrePorta(porta)) return 10;
    uint8_t cupom = 0, bloqueio = 0;
    const int status = tente(11, 1000, false, [&](BibliotecaECFAPI& b) {
        const int resultado = estadoIta(b, cupom, bloqueio);
        // A clear flag is read again, as a failure would be.
        return resultado != 0 ? resultado : cupom ? 0 : -1;
    });
    if (status > 0) {
        MostraErro(uint16_t(status));
        return 12;
    }
    if (status != 0 || cupom != 1) return 12;
    QByteArray valor = bufferIta();
    if (tente(11, 500, false, [&](BibliotecaECFAPI& b) { return b.E4InfCup(504, valor); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    const std::optional<QString> t = DigitosECFAPI(valor, LarguraECFAPI::SubTotal);
    if (!t) return 12;
    r = TextoDeCentavos(*CampoNumero(*t, 1, LarguraECFAPI::SubTotal));
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QByteArray valor = bufferIta();
    if (tente(1001, 100, true, [&](BibliotecaECFAPI& b) {
            valor.fill('\0');
            return b.E4ValAtu(3, valor);
        }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    const std::optional<QString> t = DigitosECFAPI(valor, LarguraECFAPI::Cupom);
    if (!t) return 12;
    r = *t;
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<Valor> v = ValorDoTexto(ajuste.trimmed().isEmpty() ? QStringLiteral("0") : ajuste);
    if (!v) return 12;
    const Valor a = ArredondeValor(2, *v);
    if (a.bruto() > 0 && teste([&](BibliotecaECFAPI& b) { return b.E4AcrCup(0, dinheiroIta(a), QStringLiteral("ACRESCIMO")); }) != 0)
        return 12;
    if (a.bruto() < 0 && teste([&](BibliotecaECFAPI& b) { return b.E4DesCup(0, dinheiroIta(-a), QStringLiteral("DESCONTO")); }) != 0)
        return 12;
    if (chame([](BibliotecaECFAPI& b) { return b.E4TotCup(); }) != 0) {
        MostreErro(QStringLiteral("ITAUTEC: Erro ao totalizar cupom fiscal!"));
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    return 0;
}

void ECF_Itautec_POS4000_ECF_IF_1EII_v100::imprimaMensagem(const QString& mensagem) {
    int impressas = 0;
    for (const QString& pedaco : mensagem.split('\r')) {
        if (pedaco.isEmpty()) continue;
        if (impressas++ == 8) break;
        chame([&](BibliotecaECFAPI& b) { return b.E4Print(pedaco + '\r'); });
    }
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::FechaCupom(uint16_t porta, const QString& ajuste, const QString&,
                                                          const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString ignorado;
    if (const uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, ignorado); resultado != 0) return resultado;
    const int dinheiro = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
    if (dinheiro < 1) {
        MostreMensagem(QStringLiteral("(ITAUTEC) Forma de pagamento \"DINHEIRO\" não encontrada!"));
        return 12;
    }
    QString subtotal;
    if (const uint16_t resultado = SubTotal(porta, subtotal); resultado != 0) {
        MostraErro(resultado);
        return 12;
    }
    if (ValorDoTexto(subtotal).value_or(Valor()).bruto() <= 0) {
        MostreMensagem(QStringLiteral("(ITAUTEC) Valor total do cupom fiscal inválido!"));
        return 12;
    }
    if (tente(6, 500, false, [&](BibliotecaECFAPI& b) { return b.E4RegPag(dinheiro, subtotal); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    if (teste([](BibliotecaECFAPI& b) { return b.E4Troco(); }) != 0) return 12;
    imprimaMensagem(maiusculasIta(mensagem));
    return teste([](BibliotecaECFAPI& b) { return b.E4FimCup(); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor,
                                                                    QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    int numero = ECF_IndiceFormaPagamento(forma);
    if (numero < 1) {
        EmitaBipe();
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"),
                                  QStringLiteral("(ITAUTEC) Forma de pagamento \"%1\" não cadastrada no ECF!\rDeseja finalizar o cupom "
                                                 "fiscal utilizando \"DINHEIRO\" como forma de pagamento?")
                                      .arg(forma),
                                  mtWarning, 0, mrYes, mbYes | mbNo) != mrYes)
            return 12;
        numero = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
        if (numero < 1) {
            MostreMensagem(QStringLiteral("(ITAUTEC) Forma de pagamento \"DINHEIRO\" não cadastrada no ECF!"));
            return 12;
        }
        frmMain().SystemLog(QStringLiteral("Forma de pagamento \"%1\" registrada no ECF como DINHEIRO").arg(forma));
    }
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v) return 12;
    const uint16_t resultado = teste([&](BibliotecaECFAPI& b) { return b.E4RegPag(numero, dinheiroIta(*v)); });
    // The caller stores the payment as the printer took it.
    if (resultado == 0 && numero != ECF_IndiceFormaPagamento(forma)) r = QStringLiteral("DINHEIRO");
    return resultado;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([](BibliotecaECFAPI& b) { return b.E4Troco(); }) != 0) return 12;
    imprimaMensagem(maiusculasIta(mensagem));
    return teste([](BibliotecaECFAPI& b) { return b.E4FimCup(); });
}

int ECF_Itautec_POS4000_ECF_IF_1EII_v100::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(0, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_Itautec_POS4000_ECF_IF_1EII_v100::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString r;
    const uint16_t resultado = FechaCupom(0, QStringLiteral("0,00"), QStringLiteral("0,00"), mensagem, r);
    if (resultado == 0) return 1;
    MostraErro(resultado);
    return 12;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    if (!AbrePorta(porta)) return 10;
    uint8_t cupom = 0, bloqueio = 0;
    // A state that could not be read is no "nothing open".
    if (teste([&](BibliotecaECFAPI& b) { return estadoIta(b, cupom, bloqueio); }) != 0) return 12;
    aberto = cupom == 1;
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::CupomFiscalAberto(uint16_t porta, bool& aberto) { return DocumentoAberto(porta, aberto); }

// --- Day and readings ---------------------------------------------------------------------------

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([](BibliotecaECFAPI& b) { return b.E4IniCup(5); }) != 0) return 12;
    tente(11, 500, false, [](BibliotecaECFAPI& b) { return b.E4FimCup(); });
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (teste([](BibliotecaECFAPI& b) { return b.E4IniCup(4); }) != 0) return 12;
    tente(6, 500, false, [](BibliotecaECFAPI& b) { return b.E4FimCup(); });
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::AberturaDoDia(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    tente(6, 500, false, [](BibliotecaECFAPI& b) { return b.E4IniCup(0); });
    tente(6, 500, false, [](BibliotecaECFAPI& b) { return b.E4FimCup(); });
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    return AbrePorta(porta) ? 0 : 10;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::DataHoraReducao(uint16_t porta, QString& r) {
    return LeVariavel(porta, QStringLiteral("DATAULTREDUCAO"), r);
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::NumeroSerie(uint16_t porta, QString& r) { return LeVariavel(porta, QStringLiteral("00"), r); }

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (variavel == "00") {
        QList<QByteArray> buffers(7, bufferIta());
        uint8_t outro = 0;
        if (teste([&](BibliotecaECFAPI& b) { return b.E4InfECF(buffers, outro); }) != 0) return 12;
        r = TextoBuffer(buffers[0]);
        return 0;
    }
    if (variavel != "DATA" && variavel != "DATAULTREDUCAO" && variavel != "HORA") return 0;
    QByteArray data = bufferIta(), hora = bufferIta(), reducao = bufferIta();
    uint8_t verao = 0, outro = 0;
    if (teste([&](BibliotecaECFAPI& b) { return b.E4RdData(data, hora, verao, reducao, outro); }) != 0) return 12;
    const std::optional<QString> t = DigitosECFAPI(variavel == "HORA" ? hora : variavel == "DATA" ? data : reducao,
                                                   variavel == "HORA" ? LarguraECFAPI::Hora : LarguraECFAPI::Data);
    if (!t) return 12;
    r = variavel == "HORA" ? t->left(2) + ':' + t->mid(2) : t->left(2) + '/' + t->mid(2, 2) + '/' + t->mid(4);
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::GrandeTotal(Valor& total) {
    total = {};
    QByteArray valor = bufferIta();
    if (tente(11, 500, false, [&](BibliotecaECFAPI& b) { return b.E4ValAtu(1, valor); }) != 0) return 12;
    const std::optional<QString> t = DigitosECFAPI(valor, LarguraECFAPI::GrandeTotal);
    const std::optional<Valor> v = t ? CampoCentavos(*t, 1, LarguraECFAPI::GrandeTotal) : std::nullopt;
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial,
                                                                        const QString& final_, QChar, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([&](BibliotecaECFAPI& b) { return b.E4LMF(0, 0, QString(inicial).remove('/'), QString(final_).remove('/')); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial,
                                                                           const QString& final_, QChar, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString de = inicial.trimmed(), ate = final_.trimmed();
    // Four digits each: a longer number would read another range.
    if (!inteiroIta(de) || !inteiroIta(ate) || de.toLongLong() < 0 || ate.toLongLong() < 0 || de.toLongLong() > 9999 ||
        ate.toLongLong() > 9999)
        return 12;
    return teste([&](BibliotecaECFAPI& b) { return b.E4LMF(1, 0, IntToStrZeros(4, de.toInt()), IntToStrZeros(4, ate.toInt())); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial,
                                                                              const QString& final_, QChar tipo, QString& r,
                                                                              QStringList&) {
    return LeituraMemoriaFiscalData(porta, inicial, final_, tipo, r);
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial,
                                                                                 const QString& final_, QChar tipo,
                                                                                 QString& r, QStringList&) {
    return LeituraMemoriaFiscalReducao(porta, inicial, final_, tipo, r);
}

// --- Reports, vouchers and non-fiscal operations ------------------------------------------------

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::RelatorioGerencial(uint16_t, const QString&, QString& r) {
    r.clear();
    MostreMensagem(QStringLiteral("(ITAUTEC) Função \"Relatorio_Gerencial\" não implementada na ITAUTEC v1.00. Entre contato com a Pemu Sistemas."));
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    // A report still open is not closed.
    return teste([](BibliotecaECFAPI& b) { return b.E4FimCup(); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int n,
                                                                         QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    const QStringList todas = driverecf::LinhasNaLargura(copiasIta(linhas, qMax(n, 1)), 40);
    if (chame([](BibliotecaECFAPI& b) { return b.E4IniCup(4); }) != 0) {
        MostreErro(QStringLiteral("ITAUTEC: Erro ao abrir Leitura X para relatório gerencial!"));
        return 12;
    }
    for (const QString& linha : todas) {
        if (tente(101, 100, true, [&](BibliotecaECFAPI& b) { return b.E4Print(linha + '\r'); }) != 0) {
            MostraErro(uint16_t(UltimoResultadoDLL));
            return 12;
        }
        QCoreApplication::processEvents();
    }
    if (tente(101, 100, true, [](BibliotecaECFAPI& b) { return b.E4FimCup(); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString&, int, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaECFAPI& b) { return b.E4IniCup(18); });
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (tente(101, 100, true, [&](BibliotecaECFAPI& b) { return b.E4Print(texto + '\r'); }) == 0) return 0;
    MostraErro(uint16_t(UltimoResultadoDLL));
    return 12;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (tente(101, 100, true, [](BibliotecaECFAPI& b) { return b.E4FimCup(); }) == 0) return 0;
    MostraErro(uint16_t(UltimoResultadoDLL));
    return 12;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma,
                                                                           const QStringList& linhas, int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    if (linhas.size() > 100) return ImprimaRelatorioGerencial(porta, linhas, n, r);
    const QStringList todas = copiasIta(linhas, qMax(n, 1));
    QString ignorado;
    if (const uint16_t resultado = AbreComprovanteNaoFiscalVinculado(porta, forma, coo, ignorado); resultado != 0) return resultado;
    for (const QString& linha : todas) {
        if (const uint16_t resultado = UsaComprovanteNaoFiscalVinculado(porta, linha, ignorado); resultado != 0) return resultado;
        QCoreApplication::processEvents();
    }
    camada::Pausa(100);
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::operacaoNaoFiscal(bool suprimento, const QString& valor) {
    const int dinheiro = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
    if (dinheiro < 1) {
        MostreMensagem(QStringLiteral("(ITAUTEC) Forma de pagamento \"DINHEIRO\" não cadastrada no ECF!"));
        return 10;
    }
    const QString legenda = suprimento ? QStringLiteral("SUPRIMENTO") : QStringLiteral("SANGRIA");
    TabelaNaoFiscaisECF& t = frmMain().TotalizadoresNaoFiscaisECF;
    QString& codigo = suprimento ? t.CodigoSuprimento : t.CodigoSangria;
    codigo = ECF_CodigoNaoFiscal(legenda);
    if (codigo.isEmpty()) {
        MostreErro(QStringLiteral("(ITAUTEC) Legenda \"%1\" não cadastrada no ECF!").arg(legenda));
        return 12;
    }
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v || v->bruto() <= 0) return 12;
    const QString texto = dinheiroIta(*v);
    const int registro = codigo.toInt();
    if (teste([](BibliotecaECFAPI& b) { return b.E4IniCup(19); }) != 0) return 12;
    if (teste([&](BibliotecaECFAPI& b) { return b.E4OpeCNF(registro, suprimento ? "+" : "-", legenda, texto); }) != 0) return 12;
    const auto repetida = [&](const std::function<int(BibliotecaECFAPI&)>& chamada) {
        if (tente(6, 500, false, chamada) == 0) return true;
        MostraErro(uint16_t(UltimoResultadoDLL));
        return false;
    };
    if (!repetida([](BibliotecaECFAPI& b) { return b.E4TotCup(); })) return 12;
    if (suprimento) {
        if (!repetida([&](BibliotecaECFAPI& b) { return b.E4RegPag(dinheiro, texto); })) return 12;
        if (!repetida([](BibliotecaECFAPI& b) { return b.E4Troco(); })) return 12;
        camada::Pausa(1000);
    }
    // The document ends here: one that stays open is no withdrawal or supply printed.
    if (tente(6, suprimento ? 500 : 1000, false, [](BibliotecaECFAPI& b) { return b.E4FimCup(); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    return 0;
}

uint16_t ECF_Itautec_POS4000_ECF_IF_1EII_v100::SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor,
                                                                 QString& r) {
    r.clear();
    if (tipo != "SU" && tipo != "SA") return 12;
    if (!AbrePorta(porta)) return 10;
    return operacaoNaoFiscal(tipo == "SU", valor);
}

void ECF_Itautec_POS4000_ECF_IF_1EII_v100::AcionaGaveta(uint16_t porta) {
    if (porta == 0) return;
    tente(4, 100, false, [](BibliotecaECFAPI& b) { return b.E4OpenGv(); });
}
