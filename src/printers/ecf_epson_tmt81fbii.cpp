#include "printers/ecf_epson_tmt81fbii.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

using namespace driverecf;

namespace epsontmt81 {

void mostreErroEpson(const QString& texto) { MostreErro(texto); }

// A date text completed to DD/MM/YYYY and given as its digits; empty when it is no date.
QString digitosData(const QString& texto) {
    QString d = texto.trimmed();
    QDate data = QDate::fromString(d, "dd/MM/yyyy");
    if (!data.isValid()) data = QDate::fromString(d, "dd/MM/yy").addYears(100);
    if (!data.isValid()) return {};
    return data.toString("ddMMyyyy");
}

// Value text and code checks of an item: 0, or the code that refuses it.
uint16_t valoresItem(const QString& quantidade, const QString& preco, Valor& q, Valor& p) {
    const std::optional<Valor> vq = ValorDoTexto(quantidade), vp = ValorDoTexto(preco);
    q = vq ? ArredondeValor(3, *vq) : Valor();
    p = vp ? ArredondeValor(3, *vp) : Valor();
    if (q.bruto() <= 0) return 3;
    if (p.bruto() <= 0) return 4;
    return 0;
}

}  // namespace epsontmt81

using namespace epsontmt81;

ECF_EPSON_TMT81FBII& DriverEpsonTMT81FBII() {
    static ECF_EPSON_TMT81FBII d;
    return d;
}

int ECF_EPSON_TMT81FBII::chame(const std::function<int(BibliotecaEpsonFiscal&)>& chamada) {
    return UltimoResultadoDLL = ChameBiblioteca(bibliotecaEpsonFiscal(), chamada, EpsonSemComunicacao);
}

std::optional<QString> ECF_EPSON_TMT81FBII::leia(int n, const std::function<int(BibliotecaEpsonFiscal&, QByteArray&)>& chamada) {
    // The buffer one byte longer than the answer and filled with the sentinel: an answer left from
    // another call, another command's, or none at all shows.
    QByteArray buffer = BufferSentinela(n);
    if (chame([&](BibliotecaEpsonFiscal& b) { return chamada(b, buffer); }) != 0) return std::nullopt;
    // The answers are fixed-width: a shorter one was cut on the way, a longer one is another's.
    return TextoLargura(TextoSentinela(buffer), n);
}

// --- Port, messages and settings ----------------------------------------------------------------

bool ECF_EPSON_TMT81FBII::ProgramaIdAplicativo(const QString& id) {
    chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Mensagem_Aplicacao(id, QString()); });
    return true;
}

bool ECF_EPSON_TMT81FBII::AbrePorta(uint16_t) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    // A port given up after a failure may still be held by the library: it is closed first, or
    // the library refuses to open it again.
    fecheBiblioteca();
    if (chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_Serial_Abrir_PortaEx(); }) != 0) return false;
    e.PortaECFAberta = true;
    return true;
}

bool ECF_EPSON_TMT81FBII::FechaPortaComando(uint16_t) { return FechaPorta(); }

void ECF_EPSON_TMT81FBII::fecheBiblioteca() {
    if (BibliotecaEpsonFiscal* b = bibliotecaEpsonFiscal()) {
        try {
            UltimoResultadoDLL = b->EPSON_Serial_Fechar_Porta();
        } catch (...) {
        }
    }
}

bool ECF_EPSON_TMT81FBII::FechaPorta() {
    fecheBiblioteca();
    // Closed, the port is opened again by the next operation.
    frmMain().PortaECFAberta = false;
    return true;
}

void ECF_EPSON_TMT81FBII::MostraErro(uint16_t codigo) {
    if (codigo == 0) return;
    EmitaBipe();
    MostreDialogoMensagem(QStringLiteral("DLL EPSON"),
                          QStringLiteral("Erro de comunicação com o ECF - COMANDO NÃO EXECUTADO!\rVerifique se a mesma "
                                         "está ligada e on-line e tente novamente."),
                          mtError, 0, mrOk, mbOK);
}

uint16_t ECF_EPSON_TMT81FBII::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return okOu12([](BibliotecaEpsonFiscal& b) { return b.EPSON_Config_Horario_Verao(); });
}

uint16_t ECF_EPSON_TMT81FBII::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    if (!AbrePorta(porta)) return 10;
    return 0;
}

// --- Tables held by the printer -----------------------------------------------------------------

uint16_t ECF_EPSON_TMT81FBII::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    if (!AbrePorta(porta)) return 10;
    // A table that was not read is no table: the caller must not take empty lists as the printer's.
    const std::optional<QString> t = leia(554, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Tabela_Aliquotas(buf); });
    if (!t) return 12;
    QStringList indices, codigos;
    const int registros = qMin(int(t->size()) / 23, 24);
    if (registros == 0) return 12;
    for (int i = 0; i < registros; ++i) {
        const QString campo = t->mid(i * 23, 2);
        if (!campo.startsWith('T') && !campo.startsWith('S')) continue;
        const std::optional<int64_t> taxa = CampoNumero(*t, i * 23 + 3, 4);
        if (!taxa) return 12;
        indices << campo;
        codigos << campo.left(1) + TextoAliquotaECF(Valor::deBruto(*taxa * 100));
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::ProgramaAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    if (!v || v->bruto() <= 0) return 12;
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Config_Aliquota(Digitos(*v, 2), iss); });
}

void ECF_EPSON_TMT81FBII::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    r = v ? ECF_CodigoAliquota(*v, !iss) : QString();
}

uint16_t ECF_EPSON_TMT81FBII::ProgramaFormaPagamento(uint16_t, const QString& nome, QString& r) {
    r.clear();
    const QString numero = QString::number(frmMain().FormasPagamentoECF_Numeros.size() + 1);
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Config_Forma_Pagamento(1, numero, nome); });
}

uint16_t ECF_EPSON_TMT81FBII::LeFormasPagamento(uint16_t porta, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(882, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Tabela_Pagamentos(buf); });
    if (!t) return 12;
    const int registros = qMin(int(t->size()) / 44, 20);
    if (registros == 0) return 12;
    QStringList numeros, nomes;
    for (int i = 0; i < registros; ++i) {
        const QString nome = t->mid(i * 44 + 2, 15).toUpper().trimmed();
        if (nome.isEmpty()) continue;
        if (!CampoNumero(*t, i * 44 + 1, 2)) return 12;
        numeros << t->mid(i * 44, 2);
        nomes << nome;
    }
    e.FormasPagamentoECF_Numeros = numeros;
    e.FormasPagamentoECF_Nomes = nomes;
    GraveFormasPagamentoECF();
    return 0;
}

int ECF_EPSON_TMT81FBII::NomeiaTotalizadorNaoFiscal(uint16_t, const QString& nome, bool criar) {
    const std::optional<QString> t = leia(681, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Tabela_NaoFiscais(buf); });
    if (!t) return -1;
    const QString procurado = nome.trimmed();
    for (int i = 0; i < t->size() / 34; ++i) {
        const QString registro = t->mid(i * 34, 34);
        const QString n = registro.mid(2, 15).trimmed();
        if (n.isEmpty()) break;
        if (n == procurado) {
            const std::optional<int64_t> indice = CampoNumero(registro, 1, 2);
            return indice ? int(*indice) : -1;
        }
    }
    if (!criar) return -1;
    int indice = -1;
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Config_Totalizador_NaoFiscal(procurado.left(15), indice); }) != 0)
        return -1;
    return indice;
}

std::optional<QList<ECF_EPSON_TMT81FBII::RelatorioEpson>> ECF_EPSON_TMT81FBII::tabelaRelatorios() {
    const std::optional<QString> t =
        leia(422, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Tabela_Relatorios_Gerenciais(buf); });
    if (!t) return std::nullopt;
    QList<RelatorioEpson> registros;
    for (int i = 0; i + 21 <= t->size(); i += 21) {
        const std::optional<int64_t> indice = CampoNumero(*t, i + 1, 2), contador = CampoNumero(*t, i + 18, 4);
        if (!indice || !contador) return std::nullopt;
        registros << RelatorioEpson{t->mid(i, 2), t->mid(i + 2, 15).trimmed(), int(*contador)};
    }
    return registros;
}

uint16_t ECF_EPSON_TMT81FBII::CarregaRelatoriosGerenciais(uint16_t, QString& r) {
    r.clear();
    EstadoMain& e = frmMain();
    e.RelatoriosGerenciaisECF_Indices.clear();
    e.RelatoriosGerenciaisECF_Nomes.clear();
    BibliotecaEpsonFiscal* b = bibliotecaEpsonFiscal();
    QByteArray buffer = BufferResposta(422);
    try {
        UltimoResultadoDLL = b ? b->EPSON_Obter_Tabela_Relatorios_Gerenciais(buffer) : EpsonSemComunicacao;
    } catch (...) {
        return 20;
    }
    if (UltimoResultadoDLL == EpsonSemComunicacao) PortaPerdida();
    if (UltimoResultadoDLL != 0) return 12;
    r = TextoBuffer(buffer);
    for (int i = 0; i + 21 <= r.size(); i += 21) {
        const QString nome = r.mid(i + 2, 15).trimmed();
        const std::optional<int64_t> indice = CampoNumero(r, i + 1, 2);
        if (nome.isEmpty()) continue;
        if (!indice) {
            e.RelatoriosGerenciaisECF_Indices.clear();
            e.RelatoriosGerenciaisECF_Nomes.clear();
            return 12;
        }
        e.RelatoriosGerenciaisECF_Indices << QString::number(*indice);
        e.RelatoriosGerenciaisECF_Nomes << nome;
    }
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::NomeiaRelatorioGerencial(uint16_t, int indice, const QString& nome, int& indiceUsado) {
    indiceUsado = 1;
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Config_Relatorio_Gerencial(nome); }) != 0) return 11;
    indiceUsado = indice;
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::ListaRelatoriosGerenciais(uint16_t porta, QStringList& nomes, QStringList& contadores) {
    nomes.clear();
    contadores.clear();
    if (!AbrePorta(porta)) return 10;
    const auto tabela = tabelaRelatorios();
    if (!tabela) return 12;
    for (const RelatorioEpson& r : *tabela) {
        if (r.nome.isEmpty()) continue;
        nomes << UpperCaseSemAcentos(r.nome);
        contadores << QString::number(r.contador);
    }
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::GraveLegendaRelatorioGerencial(uint16_t, const QString& nome) {
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Config_Relatorio_Gerencial(nome); });
}

uint16_t ECF_EPSON_TMT81FBII::LeiaTabelaRelatoriosGerenciais(uint16_t, QStringList& linhas) {
    linhas.clear();
    const auto tabela = tabelaRelatorios();
    if (!tabela) return 12;
    const QChar s(0xFE);
    for (const RelatorioEpson& r : *tabela) linhas << QString(s) + r.indice + s + s + r.nome + s;
    return 0;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_EPSON_TMT81FBII::AbreCupom(uint16_t porta, const QString& documento, const QString& nome,
                                        const QString& endereco, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString n = nome.left(30).trimmed(), e = endereco.trimmed();
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Abrir_Cupom(documento, n, e.left(40), e.mid(40, 39), 2); });
}

uint16_t ECF_EPSON_TMT81FBII::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                                        const QString& aliquota, const QString& quantidade, const QString& preco,
                                        const QString& unidade, const QString& desconto, const QString& acrescimo,
                                        uint16_t valorProduto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!CodigoProdutoNumerico(codigo.trimmed())) return 1;
    return VendeItemDepartamento(porta, codigo.trimmed(), descricao, aliquota, quantidade, true, preco, unidade, desconto,
                                 false, acrescimo, QString(), valorProduto, r);
}

uint16_t ECF_EPSON_TMT81FBII::VendeItemDepartamento(uint16_t porta, const QString& codigoRecebido,
                                                    const QString& descricao, const QString& aliquota,
                                                    const QString& quantidade, bool, const QString& preco,
                                                    const QString&, const QString& desconto, bool percentual,
                                                    const QString& acrescimo, const QString&, uint16_t, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString codigo = codigoRecebido.trimmed();
    if (!CodigoProdutoNumerico(codigo)) return 1;
    if (codigo.size() < 13) codigo = codigo.rightJustified(13, '0');
    Valor q, p;
    if (const uint16_t recusa = valoresItem(quantidade, preco, q, p)) return recusa;
    const Valor d = ValorDoTexto(desconto).value_or(Valor()), a = ValorDoTexto(acrescimo).value_or(Valor());
    if (d.bruto() < 0 || a.bruto() < 0) return 12;
    // Discount and surcharge reach the printer as one adjustment, their net, so the printed item
    // totals what the till stored; a percentage is the printer's to apply.
    if (percentual && d.bruto() > 0 && a.bruto() > 0) return 12;
    const Valor ajuste = a - d;
    if (chame([&](BibliotecaEpsonFiscal& b) {
            return b.EPSON_Fiscal_Vender_Item(codigo, descricao.left(120), Digitos(q, 3), 3, QString(), Digitos(p, 3), 3,
                                              aliquota, 2);
        }) != 0)
        return 11;
    if (ajuste.bruto() != 0) {
        const bool descontoItem = ajuste.bruto() < 0;
        const QString valor = percentual ? Digitos(d, 2) : Digitos(ajuste, 2);
        // An item without its adjustment would differ from the stored one: it goes, and the sale
        // is refused.
        if (chame([&](BibliotecaEpsonFiscal& b) {
                return b.EPSON_Fiscal_Desconto_Acrescimo_Item(valor, 2, descontoItem, percentual);
            }) != 0) {
            const int recusa = UltimoResultadoDLL;
            chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Cancelar_Ultimo_Item(); });
            UltimoResultadoDLL = recusa;
            return 12;
        }
    }
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::VendeItemValores(uint16_t porta, const QString& codigoRecebido, const QString& descricao,
                                               const QString& aliquota, Valor quantidade, Valor preco, Valor total,
                                               Valor desconto, Valor acrescimo, const QString&, uint16_t valorProduto,
                                               QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString codigo = codigoRecebido.trimmed();
    if (!CodigoProdutoNumerico(codigo)) {
        mostreErroEpson(QStringLiteral("EPSON: Código do produto passado como parâmetro inválido!"));
        return 12;
    }
    if (codigo.size() < 13) codigo = codigo.rightJustified(13, '0');
    if (quantidade.bruto() <= 0) {
        mostreErroEpson(QStringLiteral("EPSON: Quantidade de venda passada como parâmetro inválida!"));
        return 3;
    }
    if (preco.bruto() <= 0) {
        mostreErroEpson(QStringLiteral("EPSON: Preço unitário de venda passado como parâmetro inválido!"));
        return 4;
    }
    return VendeItemDepartamento(porta, codigo, descricao.left(80), aliquota, ValorToTexto3Dec(quantidade), true,
                                 ValorToTexto3Dec(preco), QString(), ValorToTexto(desconto), false, ValorToTexto(acrescimo),
                                 ValorToTexto3Dec(total), valorProduto, r);
}

uint16_t ECF_EPSON_TMT81FBII::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return okOu12([](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Cancelar_Ultimo_Item(); });
}

uint16_t ECF_EPSON_TMT81FBII::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Cancelar_Item(QString::number(item)); });
}

uint16_t ECF_EPSON_TMT81FBII::CancelaCupom(uint16_t, QString& r) {
    r.clear();
    return okOu12([](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Cancelar_Cupom(); });
}

uint16_t ECF_EPSON_TMT81FBII::SubTotal(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(21, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Fiscal_Obter_SubTotal(buf); });
    // A subtotal that was not read is not zero.
    const std::optional<int64_t> centavos = t ? CampoNumero(*t, 1, int(t->size())) : std::nullopt;
    if (!centavos) return 12;
    r = TextoDeCentavos(*centavos);
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(101, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Contadores(buf); });
    if (!t || !CampoNumero(*t, 1, 6)) return 12;
    r = t->left(6);
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    PagamentosCupom.limpe();
    const std::optional<Valor> v = ValorDoTexto(ajuste);
    if (!v) return 12;
    const Valor valor = ArredondeValor(2, *v);
    if (valor.bruto() == 0) return 0;
    return okOu12([&](BibliotecaEpsonFiscal& b) {
        return b.EPSON_Fiscal_Desconto_Acrescimo_Subtotal(Digitos(valor, 2), 2, valor.bruto() < 0, false);
    });
}

uint16_t ECF_EPSON_TMT81FBII::EfetuaFormaPagamento(uint16_t porta, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v || v->bruto() <= 0) return 12;
    int numero = ECF_IndiceFormaPagamento(forma.toUpper());
    if (numero < 0) {
        EmitaBipe();
        const QString pergunta = QStringLiteral("(EPSON) Forma de pagamento \"%1\" não cadastrada no ECF!\rDeseja finalizar o "
                                                "cupom fiscal utilizando \"DINHEIRO\" como forma de pagamento?")
                                     .arg(forma);
        if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), pergunta, mtConfirmation, 0, mrYes, mbYes | mbNo) != mrYes)
            return 12;
        numero = ECF_IndiceFormaPagamento(QStringLiteral("DINHEIRO"));
        if (numero < 0) {
            MostreErro(QStringLiteral("(EPSON) Forma de pagamento \"DINHEIRO\" não cadastrada no ECF!"));
            return 12;
        }
        // The printer registers cash: the log and the reply say so, so that what is stored can follow.
        frmMain().GravarLogNomeado(QStringLiteral("ECF FORMA PAGAMENTO"),
                                   QStringLiteral("Forma \"%1\" registrada no ECF como DINHEIRO: %2").arg(forma, valor));
        r = QStringLiteral("DINHEIRO");
    }
    const QString texto = QString::number(numero), enviado = Digitos(*v, 2);
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Pagamento(texto, enviado, 2, QString(), QString()); }) != 0)
        return 12;
    PagamentosCupom.acrescente(texto, enviado);
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString resto = mensagem.toUpper();
    QStringList linhas;
    while (linhas.size() < 8) {
        QString l = resto.left(48);
        resto = resto.mid(l.size());
        for (const QChar quebra : {QChar('\r'), QChar('\n'), QChar('\f')}) {
            const qsizetype p = l.indexOf(quebra);
            if (p >= 0) {
                resto = l.mid(p + 1) + resto;
                l = l.left(p);
                break;
            }
        }
        linhas << l;
    }
    if (!mensagem.isEmpty())
        chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Imprimir_Mensagem(linhas); });
    return okOu12([](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Fechar_Cupom(true, false); });
}

uint16_t ECF_EPSON_TMT81FBII::FechaCupom(uint16_t porta, const QString& ajuste, const QString&, const QString& mensagem,
                                         QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QString texto = mensagem.toUpper();
    uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, r);
    if (resultado != 0) return resultado;
    // Cash pays the total after the adjustment, so the change printed is the change given.
    QString subtotal;
    resultado = SubTotal(porta, subtotal);
    if (resultado == 0) resultado = EfetuaFormaPagamento(porta, QStringLiteral("DINHEIRO"), subtotal, r);
    if (resultado != 0) {
        MostraErro(resultado);
        return 12;
    }
    if (texto.isEmpty()) texto = QStringLiteral(".");
    resultado = TerminaFechamentoCupom(porta, texto, r);
    if (resultado != 0) {
        MostraErro(resultado);
        return 12;
    }
    return 0;
}

int ECF_EPSON_TMT81FBII::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(0, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_EPSON_TMT81FBII::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString r;
    const uint16_t resultado = FechaCupom(0, QStringLiteral("0,00"), QStringLiteral("0,00"), mensagem, r);
    if (resultado == 0) return 1;
    MostraErro(resultado);
    return 12;
}

uint16_t ECF_EPSON_TMT81FBII::DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(61, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Estado_Cupom(buf); });
    // A state that could not be read is not "nothing open".
    const std::optional<int64_t> estado = t ? CampoNumero(*t, 1, 2) : std::nullopt;
    if (!estado) return 12;
    aberto = *estado >= 1 && *estado <= 5;
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::CupomFiscalAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    bool documento = false;
    const uint16_t r = DocumentoAberto(porta, documento);
    if (r == 0) aberto = documento;
    return r;
}

// --- Day, readings and printer data -------------------------------------------------------------

uint16_t ECF_EPSON_TMT81FBII::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QByteArray resposta = BufferResposta(8);
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_RelatorioFiscal_ReducaoZ(QString(), QString(), 32, resposta); });
}

uint16_t ECF_EPSON_TMT81FBII::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return okOu12([](BibliotecaEpsonFiscal& b) { return b.EPSON_RelatorioFiscal_LeituraX(); });
}

uint16_t ECF_EPSON_TMT81FBII::LeituraXSerial(uint16_t, QString& r, QStringList& linhas) {
    r.clear();
    linhas.clear();
    const QString arquivo = caminho(frmMain().PastaPrograma, "EPSON_LEITURAX.TXT");
    QFile::remove(arquivo);
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_RelatorioFiscal_Salvar_LeituraX(arquivo); }) != 0) return 12;
    if (!LeiaArquivoExternoRelatando(arquivo, linhas)) return 12;
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::AbreDia(uint16_t, const QString&, QString& r) {
    r.clear();
    return okOu12([](BibliotecaEpsonFiscal& b) { return b.EPSON_RelatorioFiscal_Abrir_Dia(); });
}

uint16_t ECF_EPSON_TMT81FBII::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString nome = variavel.trimmed().toUpper();
    if (nome == "00") {
        const auto t = leia(111, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Dados_Impressora(buf); });
        const auto serie = t ? Campo(*t, 1, 20) : std::nullopt;
        if (!serie) return 12;
        r = serie->trimmed();
    } else if (nome == "DATA" || nome == "HORA") {
        const auto t = leia(16, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Hora_Relogio(buf); });
        if (!t) return 12;
        if (nome == "DATA") {
            const auto data = CampoData(*t, 1, 8);
            if (!data) return 12;
            r = *data;
        } else {
            const auto hora = CampoNumero(*t, 9, 6);
            if (!hora) return 12;
            const QString h = t->mid(8, 6);
            r = h.left(2) + ':' + h.mid(2, 2) + ':' + h.mid(4, 2);
        }
    } else if (nome == "DATAULTREDUCAO") {
        const auto t = leia(71, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Dados_Jornada(buf); });
        if (!t || !CampoNumero(*t, 15, 8)) return 12;
        // Before the first reduction the printer gives zeros, which is no date.
        r = CampoData(*t, 15, 8).value_or(QStringLiteral("00/00/0000"));
    } else if (nome == "NUMERO_CAIXA") {
        const auto t = leia(16, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Numero_ECF_Loja(buf); });
        const auto caixa = t ? CampoNumero(*t, 1, 3) : std::nullopt;
        if (!caixa) return 12;
        r = QString::number(*caixa);
    }
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::DataHoraReducao(uint16_t porta, QString& r) {
    return LeVariavel(porta, QStringLiteral("DATAULTREDUCAO"), r);
}

uint16_t ECF_EPSON_TMT81FBII::NumeroSerie(uint16_t porta, QString& r) { return LeVariavel(porta, QStringLiteral("00"), r); }

uint16_t ECF_EPSON_TMT81FBII::DataMovimento(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(16, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Data_Hora_Jornada(buf); });
    const auto data = t ? CampoData(*t, 1, 8) : std::nullopt;
    if (!data) return 12;
    r = *data;
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::NumeroReducoes(uint16_t porta, int32_t& n) {
    n = -1;
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(101, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Contadores(buf); });
    const auto crz = t ? CampoNumero(*t, 7, 6) : std::nullopt;
    if (!crz) return 11;
    n = int32_t(*crz);
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::GrandeTotal(Valor& total) {
    total = {};
    const auto t = leia(21, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_GT(buf); });
    const auto v = t ? CampoCentavos(*t, 1, 21) : std::nullopt;
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::leituraMF(uint16_t porta, bool porData, const QString& inicial, const QString& final_,
                                        QChar tipo, bool arquivo, QStringList* linhas) {
    if (!AbrePorta(porta)) return 10;
    QString de, ate;
    if (porData) {
        de = digitosData(inicial);
        ate = digitosData(final_);
        if (de.isEmpty() || ate.isEmpty()) return 12;
    } else {
        de = QString::number(TextoToInteiro(inicial.trimmed()));
        ate = QString::number(TextoToInteiro(final_.trimmed()));
    }
    const bool simplificada = tipo == 's' || tipo == 'S';
    int kind = porData ? (simplificada ? 7 : 5) : (simplificada ? 6 : 4);
    if (arquivo) kind += 12;
    const QString nome = porData ? QStringLiteral("LEITURAMFISCAL_DATA.TXT") : QStringLiteral("LEITURAMFISCAL_REDUCAO.TXT");
    const QString destino = arquivo ? caminho(frmMain().PastaTemp, nome) : nome;
    if (arquivo) {
        QDir().mkpath(frmMain().PastaTemp);
        QFile::remove(destino);
    }
    QByteArray resposta = BufferResposta(1024);
    if (chame([&](BibliotecaEpsonFiscal& b) {
            return b.EPSON_RelatorioFiscal_Leitura_MF(de, ate, kind, resposta, destino, 0, 1024);
        }) != 0)
        return 12;
    if (!arquivo) return 0;
    if (!QFile::exists(destino)) return 12;
    // Signed only once read whole.
    QStringList lidas;
    if (!LeiaArquivoExternoRelatando(destino, lidas)) return 12;
    if (linhas) *linhas = lidas;
    // A reading whose signing failed is not shown, but it was taken.
    if (camada::AssineArquivoFiscal(destino))
        camada::OferecaArquivoFiscal(destino, porData ? QStringLiteral("LEITURAMFISCAL_DATA") : QStringLiteral("LEITURAMFISCAL_REDUCAO"));
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_,
                                                       QChar tipo, QString& r) {
    r.clear();
    return leituraMF(porta, true, inicial, final_, tipo, false, nullptr);
}

uint16_t ECF_EPSON_TMT81FBII::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                          QChar tipo, QString& r) {
    r.clear();
    return leituraMF(porta, false, inicial, final_, tipo, false, nullptr);
}

uint16_t ECF_EPSON_TMT81FBII::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial,
                                                             const QString& final_, QChar tipo, QString& r,
                                                             QStringList& linhas) {
    r.clear();
    linhas.clear();
    return leituraMF(porta, true, inicial, final_, tipo, true, nullptr);
}

uint16_t ECF_EPSON_TMT81FBII::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial,
                                                                const QString& final_, QChar tipo, QString& r,
                                                                QStringList& linhas) {
    r.clear();
    linhas.clear();
    return leituraMF(porta, false, inicial, final_, tipo, true, &linhas);
}

// --- Reports, vouchers and non-fiscal operations ------------------------------------------------

uint16_t ECF_EPSON_TMT81FBII::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(QStringLiteral("1")); }) != 0)
        return 12;
    if (texto.isEmpty()) return 0;
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Imprimir_Linha(texto); });
}

uint16_t ECF_EPSON_TMT81FBII::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return okOu12([](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(true); });
}

uint16_t ECF_EPSON_TMT81FBII::relatorio(uint16_t porta, const QString& indice, const QStringList& linhas, int copias) {
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(false); });
    for (int c = 0; c < qMax(copias, 1); ++c) {
        if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Abrir_Relatorio_Gerencial(indice); }) != 0) return 12;
        for (const QString& original : linhas) {
            const QString linha = original.leftJustified(56, ' ', true);
            if (linha.startsWith(QLatin1String("@DELAY"))) camada::Pausa(2000);
            else if (linha.startsWith(QLatin1String("@CDB"))) {
                QString ignorado;
                ImprimeCodigoBarras(ReturnSoDigitos(linha), 100, ignorado);
            } else if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Imprimir_Linha(linha); }) != 0)
                return 12;
            QCoreApplication::processEvents();
        }
        if (chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Fechar_Relatorio_Gerencial(true); }) != 0) return 12;
    }
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) {
    r.clear();
    return relatorio(porta, QStringLiteral("1"), linhas, copias);
}

uint16_t ECF_EPSON_TMT81FBII::ImprimeRelatorioGerencialNomeado(uint16_t porta, const QString& titulo,
                                                               const QStringList& linhas, int copias, QString& r) {
    r.clear();
    return relatorio(porta, QString::number(ECF_IndiceRelatorioGerencial(titulo)), linhas, copias);
}

uint16_t ECF_EPSON_TMT81FBII::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString& forma, int, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (PagamentosCupom.chaves.isEmpty()) return 12;
    // The payments are kept by the form's number on this printer.
    const int numero = ECF_IndiceFormaPagamento(forma.toUpper());
    for (const qsizetype i : PagamentosCupom.ordemVinculado(numero < 0 ? QString() : QString::number(numero)))
        if (chame([&](BibliotecaEpsonFiscal& b) {
                return b.EPSON_NaoFiscal_Abrir_CCD(PagamentosCupom.chaves[i], PagamentosCupom.valores[i], 2,
                                                   QStringLiteral("1"));
            }) == 0)
            return 0;
    return 12;
}

uint16_t ECF_EPSON_TMT81FBII::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Imprimir_Linha(texto); });
}

uint16_t ECF_EPSON_TMT81FBII::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        if (chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Fechar_CCD(true); }) == 0) return 0;
        camada::Pausa(1000);
    }
    return 12;
}

uint16_t ECF_EPSON_TMT81FBII::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma,
                                                          const QStringList& linhas, int copias, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    if (linhas.size() > 300) return ImprimaRelatorioGerencial(porta, linhas, copias, r);
    QStringList todas = linhas;
    for (int c = 1; c < copias; ++c) todas << QString() << QString() << QString() << linhas;
    if (AbreComprovanteNaoFiscalVinculado(porta, forma, coo, r) != 0) {
        MostreErro(QStringLiteral("EPSON: Erro ao abrir comprovante!"));
        return 12;
    }
    for (const QString& l : todas) {
        if (UsaComprovanteNaoFiscalVinculado(porta, l.left(48), r) != 0) {
            MostreErro(QStringLiteral("EPSON: Erro ao imprimir linhas do comprovante!"));
            return 12;
        }
        QCoreApplication::processEvents();
    }
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_EPSON_TMT81FBII::SangriaSuprimento(uint16_t, const QString& tipo, const QString& valor, QString& r) {
    r.clear();
    const QString t = tipo.trimmed().toUpper();
    if (t != "SA" && t != "SU") return 0;
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v || v->bruto() <= 0) return 12;
    const QString digitos = Digitos(*v, 2);
    if (t == "SA") return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Sangria(digitos, 2); });
    return okOu12([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Fundo_Troco(digitos, 2); });
}

uint16_t ECF_EPSON_TMT81FBII::RecebimentoNaoFiscal(uint16_t, int indice, const QString& formaRecebida,
                                                   const QString& valor, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v || v->bruto() <= 0) return 12;
    const QString digitos = Digitos(*v, 2);
    QString forma = formaRecebida;
    if (!frmMain().FormasPagamentoECF_Nomes.contains(forma)) {
        MostreInformacao(QStringLiteral("A forma de pagamento selecionada (%1) não está cadastrada no ECF.\rO recebimento "
                                        "não fiscal será finalizado com a forma de pagamento DINHEIRO.")
                             .arg(forma));
        forma = QStringLiteral("DINHEIRO");
    }
    if (chame([](BibliotecaEpsonFiscal& b) {
            return b.EPSON_NaoFiscal_Abrir_Comprovante(QString(), QString(), QString(), QString(), 0);
        }) != 0)
        return 12;
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Vender_Item(IntToStrZeros(2, indice), digitos, 2); }) != 0 ||
        chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Pagamento(forma, digitos, 2, QString(), QString()); }) != 0) {
        const int recusa = UltimoResultadoDLL;
        chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Cancelar_Comprovante(); });
        UltimoResultadoDLL = recusa;
        return 12;
    }
    return 0;
}

void ECF_EPSON_TMT81FBII::AcionaGaveta(uint16_t porta) {
    if (!AbrePorta(porta)) return;
    chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_Gaveta_Abrir(49); });
    chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_Gaveta_Abrir(50); });
}

void ECF_EPSON_TMT81FBII::ConfiguraCodigoBarras() {
    chame([](BibliotecaEpsonFiscal& b) { return b.EPSON_Fiscal_Configurar_Codigo_Barras_Mensagem(2, 2, 100, 4, 2, 0); });
}

uint16_t ECF_EPSON_TMT81FBII::ImprimeCodigoBarras(const QString& digitos, int, QString& r) {
    r.clear();
    const QString codigo = digitos.trimmed().rightJustified(14, '0');
    chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_NaoFiscal_Imprimir_Codigo_Barras(2, 100, 4, 2, 0, codigo); });
    return 0;
}

// --- Identity, counters and fiscal files --------------------------------------------------------

uint16_t ECF_EPSON_TMT81FBII::MarcaModeloTipo(QString& marca, QString& modelo, QString& tipo) {
    marca.clear();
    modelo.clear();
    tipo.clear();
    const auto t = leia(111, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Dados_Impressora(buf); });
    const auto ma = t ? Campo(*t, 41, 20) : std::nullopt, mo = t ? Campo(*t, 61, 20) : std::nullopt,
               ti = t ? Campo(*t, 81, 20) : std::nullopt;
    if (!ma || !mo || !ti) return 12;
    anexeLinha(caminho(frmMain().PastaPrograma, "szDadosImpressora.txt"), *t);
    marca = ma->trimmed();
    modelo = mo->trimmed();
    tipo = ti->trimmed();
    return 0;
}

Valor ECF_EPSON_TMT81FBII::CNPJ() {
    QByteArray buffer(50, ' ');
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Obter_Dados_Usuario(buffer); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return {};
    }
    const QString digitos = ReturnSoDigitos(TextoBuffer(buffer).left(18));
    if (!CPFCNPJValido(digitos)) return {};
    return Valor::deInteiro(digitos.toLongLong());
}

uint16_t ECF_EPSON_TMT81FBII::DadosSoftwareBasico(QString& usuario, QString& substituicoes, QString& softwareBasico,
                                                  QChar& memoriaAdicional) {
    usuario.clear();
    substituicoes.clear();
    softwareBasico.clear();
    memoriaAdicional = ' ';
    const auto numero = leia(4, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Numero_Usuario(buf); });
    if (numero && !CampoNumero(*numero, 1, 3)) return 12;
    if (!numero) return 12;
    QByteArray versao = BufferResposta(16), data = BufferResposta(10), hora = BufferResposta(8);
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Obter_Versao_SWBasicoEX(versao, data, hora); }) != 0) return 12;
    const QString junto = (TextoBuffer(data) + TextoBuffer(hora)).trimmed();
    if (junto.size() != 14 || !SoDigitos(junto)) return 12;
    const QString mascarado = junto.left(2) + '/' + junto.mid(2, 2) + '/' + junto.mid(4, 4) + ' ' + junto.mid(8, 2) + ':' +
                              junto.mid(10, 2) + ':' + junto.mid(12, 2);
    usuario = softwareBasico = mascarado;
    substituicoes = numero->left(3).trimmed();
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::VersaoFirmware(QString& r) {
    r.clear();
    const auto t = leia(16, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Versao_SWBasico(buf); });
    if (!t) return 12;
    r = t->left(10).trimmed();
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::contador(uint16_t porta, int inicio, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const auto t = leia(101, [](BibliotecaEpsonFiscal& b, QByteArray& buf) { return b.EPSON_Obter_Contadores(buf); });
    if (!t || !CampoNumero(*t, inicio, 6)) return 12;
    r = t->mid(inicio - 1, 6);
    return 0;
}

uint16_t ECF_EPSON_TMT81FBII::ContadorCupomFiscal(uint16_t porta, QString& r) { return contador(porta, 43, r); }
uint16_t ECF_EPSON_TMT81FBII::ContadorOperacoesNaoFiscais(uint16_t porta, QString& r) { return contador(porta, 19, r); }
uint16_t ECF_EPSON_TMT81FBII::ContadorComprovantesCredito(uint16_t porta, QString& r) { return contador(porta, 25, r); }
uint16_t ECF_EPSON_TMT81FBII::ContadorRelatoriosGerenciais(uint16_t porta, QString& r) { return contador(porta, 37, r); }
uint16_t ECF_EPSON_TMT81FBII::ContadorReducoesZ(uint16_t porta, QString& r) { return contador(porta, 7, r); }

uint16_t ECF_EPSON_TMT81FBII::EspelhoMFD(uint16_t porta, const QString& inicial, const QString& final_, uint16_t tipo,
                                         QString& r) {
    r.clear();
    if (tipo != 1 && tipo != 2) return 12;
    if (!AbrePorta(porta)) return 10;
    const QString de = tipo == 1 ? ReturnSoDigitos(inicial) : QString::number(TextoToInteiro(inicial.trimmed()));
    const QString ate = tipo == 1 ? ReturnSoDigitos(final_) : QString::number(TextoToInteiro(final_.trimmed()));
    const QString pasta = frmMain().PastaTemp;
    QDir().mkpath(pasta);
    const QString arquivo = pasta + "_ESP.txt";
    QFile::remove(arquivo);
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Obter_Dados_MF_MFD(de, ate, tipo == 1 ? 0 : 2, 65535, 0, 0, pasta); }) !=
        0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    return EntregueArquivoFiscal(arquivo, QStringLiteral("EspelhoMFD"));
}

uint16_t ECF_EPSON_TMT81FBII::ArquivoBinarioMFD(uint16_t porta, const QString& inicial, const QString& final_,
                                                uint16_t tipo, QString& r) {
    r.clear();
    QDir().mkpath(frmMain().PastaTemp);
    const QString mf = caminho(frmMain().PastaTemp, "ArquivoBinarioMF.mf");
    const QString mfd = caminho(frmMain().PastaTemp, "ArquivoBinarioMFD.mfd");
    QFile::remove(mf);
    QFile::remove(mfd);
    QString de, ate;
    if (tipo == 1) {
        const QDate d1 = QDate::fromString(inicial.trimmed(), "dd/MM/yyyy"), d2 = QDate::fromString(final_.trimmed(), "dd/MM/yyyy");
        if (!d1.isValid() || !d2.isValid() || d2 < d1) return 20;
        de = d1.toString("ddMMyyyy");
        ate = d2.toString("ddMMyyyy");
    } else {
        de = QString::number(TextoToInteiro(inicial.trimmed()));
        ate = QString::number(TextoToInteiro(final_.trimmed()));
    }
    if (!AbrePorta(porta)) return 10;
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Obter_Arquivos_Binarios(de, ate, tipo == 1 ? 0 : 2, mf, mfd); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    return EntregueArquivoFiscal(mfd, QStringLiteral("Arquivo Binário da MFD"));
}

uint16_t ECF_EPSON_TMT81FBII::ArquivoBinarioMF(uint16_t porta, const QString&, const QString&, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QDir().mkpath(frmMain().PastaTemp);
    const QString mf = caminho(frmMain().PastaTemp, "ArquivoBinarioMF.mf");
    QFile::remove(mf);
    if (chame([&](BibliotecaEpsonFiscal& b) { return b.EPSON_Obter_Arquivo_Binario_MF(mf); }) != 0) {
        MostraErro(uint16_t(UltimoResultadoDLL));
        return 12;
    }
    return EntregueArquivoFiscal(mf, QStringLiteral("Arquivo Binário da MF"));
}
