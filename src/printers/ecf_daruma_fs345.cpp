#include "printers/ecf_daruma_fs345.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/camada_ecf.h"
#include "printers/servicos_driver.h"
#include "printers/tabelas_ecf.h"

#include <QCoreApplication>
#include <QDate>
#include <QRegularExpression>

using namespace driverecf;

namespace darumafs345 {

QString dinheiroFS345(Valor v) { return ValorToTexto(ArredondeValor(2, v)); }
QString tresCasasFS345(Valor v) { return ValorToTexto3Dec(ArredondeValor(3, v)); }

bool inteiroFS345(const QString& t) {
    static const QRegularExpression forma(QStringLiteral("^-?\\d+$"));
    return forma.match(t).hasMatch();
}

// A date of the layer as DD/MM/YYYY; empty when it is none.
QString dataFS345(const QString& t) {
    const QDate d = QDate::fromString(AjusteData(t.trimmed()), "dd/MM/yyyy");
    return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
}

// The caller's lines once per copy, three blank lines between two copies.
QStringList copiasFS345(const QStringList& linhas, int n) {
    QStringList todas = linhas;
    for (int c = 1; c < n; ++c) todas << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << linhas;
    return todas;
}

}  // namespace darumafs345

using namespace darumafs345;

ECF_Daruma_FS345& DriverDarumaFS345() {
    static ECF_Daruma_FS345 d;
    return d;
}

int ECF_Daruma_FS345::chame(const std::function<int(BibliotecaDaruma32&)>& chamada) {
    UltimoResultadoDLL = ChameBiblioteca(bibliotecaDaruma32(), chamada, 0);
    return UltimoResultadoDLL;
}

void ECF_Daruma_FS345::mostreFalha(int resultado) {
    if (resultado == 0 || resultado == 1) MostraErro(uint16_t(resultado));
    // The library's own failures have no text of their own: its code at least tells which.
    else MostreErro(QStringLiteral("DARUMA FS345: Erro %1 ao comunicar com o ECF!").arg(resultado));
}

uint16_t ECF_Daruma_FS345::teste(const std::function<int(BibliotecaDaruma32&)>& chamada) {
    const int resultado = chame(chamada);
    if (resultado == 1) return 0;
    mostreFalha(resultado);
    return 12;
}

std::optional<QString> ECF_Daruma_FS345::leia(int n, const std::function<int(BibliotecaDaruma32&, QByteArray&)>& chamada) {
    // The answer is this call's only when the library wrote it over the sentinel.
    QByteArray buffer = BufferSentinela(n);
    const int resultado = chame([&](BibliotecaDaruma32& b) { return chamada(b, buffer); });
    if (resultado != 1) {
        mostreFalha(resultado);
        return std::nullopt;
    }
    return TextoSentinela(buffer).value_or(QString());
}

// --- Port and messages --------------------------------------------------------------------------

bool ECF_Daruma_FS345::AbrePorta(uint16_t porta) {
    EstadoMain& e = frmMain();
    if (e.PortaECFAberta) return true;
    chame([&](BibliotecaDaruma32& b) { return b.Daruma_Registry_Porta(QStringLiteral("COM%1").arg(porta)); });
    e.PortaECFAberta = true;
    return true;
}

void ECF_Daruma_FS345::MostraErro(uint16_t codigo) {
    if (codigo == 1) ::MostreErro(QStringLiteral("Comando executado com sucesso!"));
    else if (codigo == 0) ::MostreErro(QStringLiteral("Erro de comunicação, a função nao conseguiu enviar o comando"));
}

// --- Settings and tables ------------------------------------------------------------------------

uint16_t ECF_Daruma_FS345::ProgramaHorarioVerao(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_ProgramaHorarioVerao(); });
}

uint16_t ECF_Daruma_FS345::ProgramaArredondamento(uint16_t, bool truncar, QString& r) {
    r.clear();
    chame([&](BibliotecaDaruma32& b) { return truncar ? b.Daruma_FI_ProgramaTruncamento() : b.Daruma_FI_ProgramaArredondamento(); });
    return 0;
}

uint16_t ECF_Daruma_FS345::LeAliquotas(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    EstadoMain& e = frmMain();
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    const std::optional<QString> t = leia(3060, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_LerAliquotasComIndice(buf); });
    if (!t) return 12;
    QString resto = t->trimmed().remove(',');
    QStringList indices, codigos;
    while (!resto.isEmpty()) {
        const QString grupo = resto.left(6);
        resto.remove(0, 6);
        // A group cut short or a rate that is no number makes the whole table unread.
        const std::optional<int64_t> taxa = CampoNumero(grupo, 3, 4);
        if (grupo.size() != 6 || !taxa) return 12;
        indices << grupo.left(2);
        codigos << (grupo.toUpper().startsWith('S') ? "S" : "T") + TextoAliquotaECF(Valor::deBruto(*taxa * 100));
    }
    e.IndicesAliquotasECF = indices;
    e.AliquotasECF = codigos;
    return 0;
}

uint16_t ECF_Daruma_FS345::ProgramaAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    // Four digits without comma: a rate of 100 or more does not fit.
    if (!v || v->bruto() <= 0 || *v >= Valor::deInteiro(100)) return 12;
    const QString digitos = Digitos(*v, 2).rightJustified(4, '0');
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_ProgramaAliquota(digitos, iss ? 1 : 0); });
}

void ECF_Daruma_FS345::IndiceAliquota(uint16_t, const QString& aliquota, bool iss, QString& r) {
    const std::optional<Valor> v = ValorDoTexto(aliquota);
    r = QString::number(v ? ECF_IndiceAliquota(*v, !iss) : 0);
}

uint16_t ECF_Daruma_FS345::ProgramaFormaPagamento(uint16_t, const QString& nome, QString& r) {
    r.clear();
    if (chame([&](BibliotecaDaruma32& b) { return b.Daruma_FI_ProgramaFormasPagamento(nome); }) != 1) return 12;
    chame([](BibliotecaDaruma32& b) { return b.Daruma_FI_EqualizaFormasPgto(); });
    return 0;
}

// --- Coupon -------------------------------------------------------------------------------------

uint16_t ECF_Daruma_FS345::AbreCupom(uint16_t porta, const QString&, const QString&, const QString&, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_AbreCupom(QString()); });
}

std::optional<std::pair<QString, QString>> ECF_Daruma_FS345::AjusteItem(Valor bruto, Valor desconto, Valor acrescimo) {
    const Valor liquido = ArredondeValor(2, acrescimo) - ArredondeValor(2, desconto);
    if (liquido.bruto() == 0) return std::pair{QStringLiteral("D"), QStringLiteral("0,00")};
    if (liquido.bruto() > 0) return std::pair{QStringLiteral("A"), dinheiroFS345(liquido)};
    const Valor valor = -liquido;
    if (bruto.bruto() <= 0 || valor >= bruto) return std::nullopt;
    const Valor percentual = ArredondeValor(2, valor.vezes(Valor::deInteiro(100)).divididoPor(bruto));
    // The printer turns the percentage back into cents: it must give the discount the till keeps.
    if (ArredondeValor(2, bruto.vezes(percentual).divididoPor(Valor::deInteiro(100))) != valor) return std::nullopt;
    return std::pair{QStringLiteral("D"), dinheiroFS345(percentual)};
}

uint16_t ECF_Daruma_FS345::venda(uint16_t porta, const QString& codigo, const QString& descricao, const QString& aliquota,
                                 const QString& quantidade, const QString& preco, const QString& desconto,
                                 bool percentual, const QString& acrescimo, bool departamento) {
    if (!AbrePorta(porta)) return 10;
    const QString codigo13 = codigo.trimmed().rightJustified(13, '0');
    if (!inteiroFS345(codigo13)) return 1;
    const QString texto = descricao.left(120);
    const std::optional<Valor> qtd = ValorDoTexto(quantidade);
    if (!qtd || ArredondeValor(3, *qtd).bruto() <= 0) return 3;
    const std::optional<Valor> unitario = ValorDoTexto(preco);
    if (!unitario || ArredondeValor(3, *unitario).bruto() <= 0) return 4;
    const Valor q = ArredondeValor(3, *qtd), p = ArredondeValor(3, *unitario);
    const Valor bruto = ArredondeValor(2, q.vezes(p));
    if (departamento && q.vezes(p) < Valor::deBruto(100)) {
        MostreMensagem(QStringLiteral("DARUMA: Valor de venda inválido ( <= R$ 0,00)!"));
        return 4;
    }
    const std::optional<Valor> d = ValorDoTexto(desconto.trimmed().isEmpty() ? QStringLiteral("0") : desconto);
    const std::optional<Valor> a = ValorDoTexto(acrescimo.trimmed().isEmpty() ? QStringLiteral("0") : acrescimo);
    if (!d || !a || d->bruto() < 0 || a->bruto() < 0) return 12;
    // A percentage is a share of the item's gross value, in cents.
    const Valor valorDesconto =
        percentual ? ArredondeValor(2, bruto.vezes(ArredondeValor(2, *d)).divididoPor(Valor::deInteiro(100))) : *d;
    std::optional<std::pair<QString, QString>> ajuste = AjusteItem(bruto, valorDesconto, *a);
    if (percentual && a->bruto() == 0 && d->bruto() > 0) ajuste = std::pair{QStringLiteral("D"), dinheiroFS345(*d)};
    if (!ajuste) {
        ::MostreErro(QStringLiteral("DARUMA: O desconto de R$ %1 no item não pode ser registrado pelo ECF!").arg(dinheiroFS345(valorDesconto)));
        return 12;
    }
    const uint16_t resultado = teste([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_VendeItemTresDecimais(codigo13, texto, aliquota, tresCasasFS345(q), tresCasasFS345(p), ajuste->first, ajuste->second);
    });
    if (resultado == 0) AliquotaUltimoItem = aliquota;
    return resultado;
}

uint16_t ECF_Daruma_FS345::VendeItem(uint16_t porta, const QString& codigo, const QString& descricao,
                                     const QString& aliquota, const QString& quantidade, const QString& preco,
                                     const QString&, const QString& desconto, const QString& acrescimo, uint16_t,
                                     QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, aliquota, quantidade, preco, desconto, false, acrescimo, false);
}

uint16_t ECF_Daruma_FS345::VendeItemDepartamento(uint16_t porta, const QString& codigo, const QString& descricao,
                                                 const QString& aliquota, const QString& quantidade, bool,
                                                 const QString& preco, const QString&, const QString& desconto,
                                                 bool percentual, const QString& acrescimo, const QString&, uint16_t,
                                                 QString& r) {
    r.clear();
    return venda(porta, codigo, descricao, aliquota, quantidade, preco, desconto, percentual, acrescimo, true);
}

uint16_t ECF_Daruma_FS345::VendeItemValores(uint16_t porta, const QString& codigo, const QString& descricao,
                                            const QString& aliquota, Valor quantidade, Valor preco, Valor, Valor desconto,
                                            Valor acrescimo, const QString& unidade, uint16_t valorProduto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (!inteiroFS345(codigo.trimmed().rightJustified(13, '0'))) {
        ::MostreErro(QStringLiteral("DARUMA: Código do produto passado como parâmetro inválido!"));
        return 12;
    }
    if (quantidade.bruto() <= 0) {
        ::MostreErro(QStringLiteral("DARUMA: Quantidade de venda passada como parâmetro inválida!"));
        return 3;
    }
    if (preco.bruto() <= 0) {
        ::MostreErro(QStringLiteral("DARUMA: Preço unitário de venda passado como parâmetro inválido!"));
        return 4;
    }
    return VendeItemDepartamento(porta, codigo, descricao.left(80), aliquota, tresCasasFS345(quantidade), false, tresCasasFS345(preco),
                                 unidade, dinheiroFS345(desconto), false, dinheiroFS345(acrescimo), QString(), valorProduto, r);
}

uint16_t ECF_Daruma_FS345::CancelaItemAnterior(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_CancelaItemAnterior(); });
}

uint16_t ECF_Daruma_FS345::CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    // Two digits: an item number past 99 would cancel another item.
    if (item > 99) return 12;
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_CancelaItemGenerico(IntToStrZeros(2, item)); });
}

uint16_t ECF_Daruma_FS345::CancelaCupom(uint16_t, QString& r) {
    r.clear();
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_CancelaCupom(); });
}

uint16_t ECF_Daruma_FS345::SubTotal(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(3060, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_SubTotal(buf); });
    // The subtotal's fourteen digits, never another answer left in the buffer.
    const std::optional<int64_t> centavos = NumeroExato(t, 14);
    if (!centavos) return 12;
    r = TextoDeCentavos(*centavos);
    // Cents that do not fit a value are no subtotal.
    if (r.isEmpty()) return 12;
    return 0;
}

uint16_t ECF_Daruma_FS345::NumeroCupom(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(3060, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_NumeroCupom(buf); });
    if (!NumeroExato(t, 6)) return 12;
    r = *t;
    return 0;
}

uint16_t ECF_Daruma_FS345::IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const std::optional<Valor> v = ValorDoTexto(ajuste.trimmed().isEmpty() ? QStringLiteral("0") : ajuste);
    if (!v) return 12;
    const QString tipo = v->bruto() > 0 ? QStringLiteral("A") : QStringLiteral("D");
    const QString valor = dinheiroFS345(v->bruto() < 0 ? -*v : *v);
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_IniciaFechamentoCupom(tipo, QStringLiteral("$"), valor); });
}

uint16_t ECF_Daruma_FS345::EfetuaFormaPagamento(uint16_t, const QString& forma, const QString& valor, QString& r) {
    r.clear();
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v) return 12;
    const uint16_t resultado = teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_EfetuaFormaPagamento(forma, dinheiroFS345(*v)); });
    if (resultado == 0) {
        UltimaFormaPagamento = forma;
        UltimoValorPagamento = ArredondeValor(2, *v);
    }
    return resultado;
}

uint16_t ECF_Daruma_FS345::TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_TerminaFechamentoCupom(mensagem.toUpper()); });
}

uint16_t ECF_Daruma_FS345::FechaCupom(uint16_t porta, const QString& ajuste, const QString&, const QString& mensagem,
                                      QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString texto = mensagem.toUpper();
    QString ignorado;
    if (const uint16_t resultado = IniciaFechamentoCupom(porta, ajuste, ignorado); resultado != 0) return resultado;
    // Cash pays the total after the discount or surcharge, so the printed change is right.
    QString subtotal;
    if (const uint16_t resultado = SubTotal(porta, subtotal); resultado != 0) return resultado;
    UltimaFormaPagamento = QStringLiteral("DINHEIRO");
    UltimoValorPagamento = ValorDoTexto(subtotal).value_or(Valor());
    if (const uint16_t resultado = teste([&](BibliotecaDaruma32& b) {
            return b.Daruma_FI_EfetuaFormaPagamento(UltimaFormaPagamento, subtotal);
        });
        resultado != 0)
        return resultado;
    return teste([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_TerminaFechamentoCupom(texto.isEmpty() ? QStringLiteral(".") : texto);
    });
}

int ECF_Daruma_FS345::AbreCupomMostraErro(const QString&) {
    QString r;
    return AbreCupom(0, QString(), QString(), QString(), r) == 0 ? 1 : 10;
}

int ECF_Daruma_FS345::FechaCupomConferido(const QString&, const QString& mensagem) {
    QString r;
    const uint16_t resultado = FechaCupom(0, QStringLiteral("0,00"), QStringLiteral("0,00"), mensagem, r);
    if (resultado == 0) return 1;
    MostraErro(resultado);
    return 12;
}

uint16_t ECF_Daruma_FS345::DocumentoAberto(uint16_t porta, bool& aberto) {
    aberto = false;
    if (!AbrePorta(porta)) return 10;
    const std::optional<QString> t = leia(3060, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_StatusCupomFiscal(buf); });
    // One digit, 0 or 1: anything else is no state, never "nothing open".
    if (!t || (*t != QLatin1String("0") && *t != QLatin1String("1"))) return 12;
    aberto = *t == QLatin1String("1");
    return 0;
}

uint16_t ECF_Daruma_FS345::CupomFiscalAberto(uint16_t porta, bool& aberto) {
    // A state that could not be read is no "no coupon open".
    return DocumentoAberto(porta, aberto);
}

// --- Day and readings ---------------------------------------------------------------------------

uint16_t ECF_Daruma_FS345::ReducaoZ(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    if (const uint16_t resultado = teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_ReducaoZ(QString(), QString()); });
        resultado != 0)
        return resultado;
    // The new day's items cut to the cent, as the till works them out.
    chame([](BibliotecaDaruma32& b) { return b.Daruma_FI_ProgramaTruncamento(); });
    return 0;
}

uint16_t ECF_Daruma_FS345::LeituraX(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_LeituraX(); });
}

uint16_t ECF_Daruma_FS345::DadosUltimaReducao(uint16_t porta, DadosUltimaReducaoECF& d) {
    d = {};
    if (!AbrePorta(porta)) return 10;
    return 0;
}

uint16_t ECF_Daruma_FS345::DataHoraReducao(uint16_t porta, QString& r) {
    return LeVariavel(porta, QStringLiteral("DATAULTREDUCAO"), r);
}

uint16_t ECF_Daruma_FS345::NumeroSerie(uint16_t porta, QString& r) { return LeVariavel(porta, QStringLiteral("00"), r); }

uint16_t ECF_Daruma_FS345::LeVariavel(uint16_t porta, const QString& variavel, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString nome = variavel.trimmed().toUpper();
    if (nome == "00") {
        const std::optional<QString> t = leia(3060, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_NumeroSerie(buf); });
        const std::optional<int64_t> n = NumeroExato(t, 15);
        if (!n) return 12;
        r = QString::number(*n);
        return 0;
    }
    if (nome != "DATA" && nome != "HORA" && nome != "DATAULTREDUCAO") return 0;
    QByteArray data = BufferResposta(3060), hora = BufferResposta(3060);
    const int resultado = chame([&](BibliotecaDaruma32& b) {
        return nome == "DATAULTREDUCAO" ? b.Daruma_FI_DataHoraReducao(data, hora) : b.Daruma_FI_DataHoraImpressora(data, hora);
    });
    if (resultado != 1) {
        mostreFalha(resultado);
        return 12;
    }
    if (nome == "HORA") {
        const std::optional<int64_t> hh = CampoNumero(TextoBuffer(hora), 1, 2), mm = CampoNumero(TextoBuffer(hora), 3, 2);
        if (!hh || !mm) return 12;
        // An hour the clock cannot show is taken from the computer's clock.
        const QTime agora = relogio().agora().time();
        r = QStringLiteral("%1:%2").arg(IntToStrZeros(2, *hh > 23 ? agora.hour() : *hh), IntToStrZeros(2, *mm > 59 ? agora.minute() : *mm));
        return 0;
    }
    const QString d = TextoBuffer(data);
    // No reduction yet: the printer gives zeros.
    if (nome == "DATAULTREDUCAO" && d.left(6) == "000000") return 0;
    const std::optional<QString> texto = CampoData(d, 1, 6);
    if (!texto) return 12;
    r = *texto;
    return 0;
}

uint16_t ECF_Daruma_FS345::GrandeTotal(Valor& total) {
    total = {};
    const std::optional<QString> t = leia(18, [](BibliotecaDaruma32& b, QByteArray& buf) { return b.Daruma_FI_GrandeTotal(buf); });
    // The cents after the first 7 characters, to the end of the 18.
    const std::optional<Valor> v = NumeroExato(t, 18) ? CampoCentavos(*t, 8, 11) : std::nullopt;
    if (!v) return 12;
    total = *v;
    return 0;
}

uint16_t ECF_Daruma_FS345::LeituraMemoriaFiscalData(uint16_t porta, const QString& inicial, const QString& final_, QChar,
                                                    QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString de = dataFS345(inicial), ate = dataFS345(final_);
    if (de.isEmpty() || ate.isEmpty()) return 12;
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_LeituraMemoriaFiscalData(de, ate); });
}

uint16_t ECF_Daruma_FS345::LeituraMemoriaFiscalReducao(uint16_t porta, const QString& inicial, const QString& final_,
                                                       QChar, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    const QString de = inicial.trimmed(), ate = final_.trimmed();
    // Four digits each: a longer number would read another range.
    if (!inteiroFS345(de) || !inteiroFS345(ate) || de.toInt() < 0 || ate.toInt() < 0 || de.toLongLong() > 9999 || ate.toLongLong() > 9999)
        return 12;
    return teste([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_LeituraMemoriaFiscalReducao(IntToStrZeros(4, de.toInt()), IntToStrZeros(4, ate.toInt()));
    });
}

uint16_t ECF_Daruma_FS345::LeituraMemoriaFiscalSerialData(uint16_t porta, const QString& inicial, const QString& final_,
                                                          QChar tipo, QString& r, QStringList&) {
    return LeituraMemoriaFiscalData(porta, inicial, final_, tipo, r);
}

uint16_t ECF_Daruma_FS345::LeituraMemoriaFiscalSerialReducao(uint16_t porta, const QString& inicial,
                                                             const QString& final_, QChar tipo, QString& r, QStringList&) {
    return LeituraMemoriaFiscalReducao(porta, inicial, final_, tipo, r);
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

uint16_t ECF_Daruma_FS345::RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    chame([](BibliotecaDaruma32& b) { return b.Daruma_FI_AbreRelatorioGerencial(); });
    return teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_EnviarTextoCNF(texto); });
}

uint16_t ECF_Daruma_FS345::FechaRelatorioGerencial(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    // A report the printer still holds open is not closed.
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_FechaRelatorioGerencial(); });
}

uint16_t ECF_Daruma_FS345::ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    const QStringList todas = copiasFS345(linhas, qMax(n, 1));
    if (chame([](BibliotecaDaruma32& b) { return b.Daruma_FI_AbreRelatorioGerencial(); }) != 1) {
        ::MostreErro(QStringLiteral("DARUMA: Erro ao abrir Leitura X para relatório gerencial!"));
        return 12;
    }
    for (qsizetype i = 0; i < todas.size(); i += 12) {
        QString bloco;
        for (qsizetype j = i; j < qMin(i + 12, todas.size()); ++j) bloco += todas[j].leftJustified(48, ' ', true);
        if (teste([&](BibliotecaDaruma32& b) { return b.Daruma_FI_EnviarTextoCNF(bloco); }) != 0) return 12;
        QCoreApplication::processEvents();
    }
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_FechaRelatorioGerencial(); });
}

uint16_t ECF_Daruma_FS345::AbreComprovanteNaoFiscalVinculado(uint16_t porta, const QString&, int coo, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([&](BibliotecaDaruma32& b) {
        return b.Daruma_FI_AbreComprovanteNaoFiscalVinculado(UltimaFormaPagamento, dinheiroFS345(UltimoValorPagamento), QString::number(coo));
    });
}

uint16_t ECF_Daruma_FS345::UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    int resultado = chame([&](BibliotecaDaruma32& b) { return b.Daruma_FI_UsaComprovanteNaoFiscalVinculado(texto); });
    if (resultado != 1) {
        camada::Pausa(500);
        resultado = chame([&](BibliotecaDaruma32& b) { return b.Daruma_FI_UsaComprovanteNaoFiscalVinculado(texto); });
    }
    if (resultado == 1) return 0;
    mostreFalha(resultado);
    return 12;
}

uint16_t ECF_Daruma_FS345::FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    return teste([](BibliotecaDaruma32& b) { return b.Daruma_FI_FechaComprovanteNaoFiscalVinculado(); });
}

uint16_t ECF_Daruma_FS345::ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString&, const QStringList& linhas,
                                                       int n, QString& r) {
    r.clear();
    if (!AbrePorta(porta)) return 10;
    QCoreApplication::processEvents();
    if (linhas.size() > 300) return ImprimaRelatorioGerencial(porta, linhas, n, r);
    const QStringList todas = copiasFS345(linhas, qMax(n, 1));
    camada::Pausa(2000);
    QString ignorado;
    if (AbreComprovanteNaoFiscalVinculado(porta, QString(), coo, ignorado) != 0)
        MostreMensagem(QStringLiteral("DARUMA: Erro ao abrir comprovante não fiscal vinculado!"));
    for (const QString& linha : todas) {
        if (const uint16_t resultado = UsaComprovanteNaoFiscalVinculado(porta, linha.leftJustified(48, ' ', true), ignorado);
            resultado != 0) {
            MostreMensagem(QStringLiteral("DARUMA: Erro ao imprimir linhas do comprovante!"));
            return resultado;
        }
        QCoreApplication::processEvents();
    }
    return FechaComprovanteNaoFiscalVinculado(porta, r);
}

uint16_t ECF_Daruma_FS345::SangriaSuprimento(uint16_t, const QString& tipo, const QString& valor, QString& r) {
    r.clear();
    const QString t = tipo.trimmed().toUpper();
    if (t != "SA" && t != "SU") return 0;
    const std::optional<Valor> v = ValorDoTexto(valor);
    if (!v || v->bruto() <= 0) return 12;
    const QString texto = dinheiroFS345(*v);
    return teste([&](BibliotecaDaruma32& b) {
        return t == "SA" ? b.Daruma_FI_Sangria(texto) : b.Daruma_FI_Suprimento(texto, QStringLiteral("DINHEIRO"));
    });
}
