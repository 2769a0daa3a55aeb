#include "pumps/divisao_abastecimento.h"

#include "common/caminhos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "pumps/painel_bicos.h"
#include "sales/servicos_vendas.h"
#include "sales/tela_vendas.h"

#include <QFile>

namespace {

const Valor VolumeMinimoDivisao = Valor::deBruto(100);  // 0,01 L
const Valor Centavo = Valor::deBruto(100);

// The litres the sale rings up for an amount at a price: the smallest thousandth that reaches it.
Valor volumeDoValor(Valor valor, Valor preco) {
    Valor q = ArredondeValor(3, valor.divididoPor(preco));
    CalculeQuantidadePeloTotal(q, valor, preco);
    return q;
}

ResultadoDivisao calcule(Valor valor, Valor volume, Valor preco, Valor v, PartesDivisao& p) {
    if (v >= valor) return ResultadoDivisao::ValorExcedido;
    p.v = v;
    p.w = valor - v;
    p.q1 = volumeDoValor(v, preco);
    // The rest is what the pump measured less the first part, so no litre is lost or added.
    p.q2 = volume - p.q1;
    if (!(p.q1 > VolumeMinimoDivisao) || !(p.q2 > VolumeMinimoDivisao)) return ResultadoDivisao::VolumeMinimo;
    if (!ParteVendeExata(p.q1, p.v, preco) || !ParteVendeExata(p.q2, p.w, preco)) return ResultadoDivisao::SemDivisaoExata;
    return ResultadoDivisao::Ok;
}

QString semDivisaoExata(Valor v, Valor proximo) {
    if (proximo.zero())
        return QStringLiteral("ATENÇÃO\r\rEste abastecimento não pode ser dividido: em nenhuma divisão os litros de "
                              "cada parte vezes o preço dão exatamente o valor da parte.");
    return QStringLiteral("ATENÇÃO\r\rO abastecimento não pode ser dividido em R$ ") + ValorToTextoMilhar(2, v) +
           QStringLiteral(": os litros de cada parte vezes o preço não dariam exatamente o valor da parte.\r\r"
                          "Valor mais próximo que divide o abastecimento: R$ ") +
           ValorToTextoMilhar(2, proximo) + '.';
}

// Paid on a handheld terminal: sold whole, at what was paid, in a document of its own.
bool pagoNoTerminal(const QString& status) {
    const int64_t s = status.trimmed().toLongLong();
    return PainelBicos::PagamentoRecebido(s) && PainelBicos::TipoRecebimento(s) != 0;
}

// The live fueling's amount, litres and price.
bool leiaAbastecimento(int32_t id, Valor& valor, Valor& volume, Valor& ppl) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select VALOR, VOLUME, PPL from ABASTECIMENTOS where INDEXFIELD = :ID and DELETED = 'F'"));
    q->parametro(QStringLiteral("ID"), id);
    if (!q->abra() || q->eof()) return false;
    valor = q->campo(QStringLiteral("VALOR")).valor();
    volume = q->campo(QStringLiteral("VOLUME")).valor();
    ppl = q->campo(QStringLiteral("PPL")).valor();
    return true;
}

QString statusAbastecimento(int32_t id) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select STATUS from ABASTECIMENTOS where INDEXFIELD = :ID and DELETED = 'F'"));
    q->parametro(QStringLiteral("ID"), id);
    if (!q->abra() || q->eof()) return {};
    return q->campo(QStringLiteral("STATUS")).texto();
}

}  // namespace

Valor PrecoVendaAbastecimento(Valor ppl) { return ppl.corte(3); }

bool ParteVendeExata(Valor q, Valor v, Valor preco) {
    Valor mantida = q;
    CalculeQuantidadePeloTotal(mantida, v, preco);
    if (mantida != q) return false;
    // A printer that truncates and one that rounds both charge v only when the product lies in
    // [v, v + 0,005): checked on the exact product and on the four-decimal one the till keeps.
    const __int128 exato = __int128(q.bruto()) * preco.bruto();
    const __int128 piso = __int128(v.bruto()) * Valor::Escala;
    if (exato < piso || exato >= piso + __int128(50) * Valor::Escala) return false;
    const Valor bruto = preco.vezes(q);
    return bruto.corte(2) == v && ArredondeValor(2, bruto) == v;
}

ResultadoDivisao CalculeDivisao(Valor valor, Valor volume, Valor ppl, Valor encerrante, Valor v, PartesDivisao& p) {
    const ResultadoDivisao r = calcule(valor, volume, PrecoVendaAbastecimento(ppl), v, p);
    if (r == ResultadoDivisao::Ok) p.encerrante1 = encerrante - p.q2;
    return r;
}

Valor ValorDivisaoMaisProximo(Valor valor, Valor volume, Valor ppl, Valor v) {
    const Valor preco = PrecoVendaAbastecimento(ppl);
    if (!(preco > Valor()) || !(valor > Centavo)) return Valor();
    v = qBound(Centavo, v.corte(2), valor - Centavo);
    const auto divide = [&](Valor x) {
        PartesDivisao p;
        return x > Valor() && x < valor && calcule(valor, volume, preco, x, p) == ResultadoDivisao::Ok;
    };
    // Outward from the typed amount, a cent at a time each way, over the whole fueling.
    for (Valor d; d < valor; d += Centavo) {
        if (divide(v - d)) return v - d;
        if (divide(v + d)) return v + d;
    }
    return Valor();
}

int32_t OrigemAbastecimento(int32_t id) {
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    q->definaSQL(QStringLiteral("select ORIGEM from ABASTECIMENTOS where INDEXFIELD = :ID and DELETED = 'F'"));
    q->parametro(QStringLiteral("ID"), id);
    if (!q->abra() || q->eof()) return 0;
    const int32_t origem = q->campo(QStringLiteral("ORIGEM")).inteiro();
    q->proximo();
    return q->eof() ? origem : 0;
}

int64_t NovaChaveAbastecimento(int32_t id) {
    const QString a = QString::number(HoraToSegundos(ReturnHoraAtual()));
    const QString b = QString::number(int32_t(relogio().milissegundos()));
    QString s = ReturnSoDigitos(a + b);
    s += s;
    if (s.size() > 7) s = s.right(7);
    return (s + IntToStrZeros(8, id).right(5)).toLongLong();
}

bool DividaAbastecimento(int32_t id, Valor v) {
    ConsultaPtr q, qi;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    BD().FB_CriarQueryAUTNaTransacao(qi, *t);
    if (!BD().FB_StartTransaction(*t)) return false;
    q->definaSQL(QStringLiteral("select * from ABASTECIMENTOS where INDEXFIELD = :ID"));
    q->parametro(QStringLiteral("ID"), id);
    if (!q->abra() || q->eof()) return false;
    const auto c = [&](const char* nome) { return q->campo(QString::fromLatin1(nome)); };
    if (c("DELETED").texto() == QLatin1String("T") || pagoNoTerminal(c("STATUS").texto())) return false;
    const Valor valor = c("VALOR").valor(), volume = c("VOLUME").valor(), ppl = c("PPL").valor();
    PartesDivisao p;
    switch (CalculeDivisao(valor, volume, ppl, c("ENCERRANTE").valor(), v, p)) {
    case ResultadoDivisao::ValorExcedido:
        return false;
    case ResultadoDivisao::VolumeMinimo:
        MostreErro(QStringLiteral("Volume dos abastecimentos devem ser superiores a 0,01L."));
        return false;
    case ResultadoDivisao::SemDivisaoExata:
        MostreInformacao(semDivisaoExata(v, ValorDivisaoMaisProximo(valor, volume, ppl, v)));
        return false;
    case ResultadoDivisao::Ok:
        break;
    }
    struct Copia {
        int32_t bomba, data, hora, tempo, registro, owner, vendedor;
        QString bico, status;
    } o{c("BOMBA_MECANICA").inteiro(), c("DATA").inteiro(), c("HORA").inteiro(), c("TEMPO_ABASTECIMENTO").inteiro(),
        c("NUMERO_REGISTRO").inteiro(), c("OWNER").inteiro(), c("CODIGO_VENDEDOR").inteiro(), c("BICO").texto(),
        c("STATUS").texto()};
    q->feche();
    const QString status = o.status;
    // Only the fueling as it was read, free of any till's reservation: a fueling another till
    // holds, or one changed meanwhile, is never split under it.
    q->definaSQL(QStringLiteral("update ABASTECIMENTOS set VOLUME = :Q2, VALOR = :W where INDEXFIELD = :ID and "
                                "DELETED = 'F' and PDV_SELECAO = 0 and VALOR = :VALOR and VOLUME = :VOLUME and "
                                "coalesce(STATUS, '') = :STATUS"));
    q->parametro(QStringLiteral("Q2"), p.q2);
    q->parametro(QStringLiteral("W"), p.w);
    q->parametro(QStringLiteral("ID"), id);
    q->parametro(QStringLiteral("VALOR"), valor);
    q->parametro(QStringLiteral("VOLUME"), volume);
    q->parametro(QStringLiteral("STATUS"), status);
    if (!q->execute() || q->linhasAfetadas() != 1) return false;
    const int32_t novo = BD().FB_ProximoGenID(*qi, QStringLiteral("GEN_ABASTECIMENTOS"));
    if (novo <= 0) return false;
    qi->definaSQL(QStringLiteral(
        "insert into ABASTECIMENTOS (INDEXFIELD, DELETED, ORIGEM, CODIGO_CUPOM_BAIXA, BOMBA_MECANICA, DATA, HORA, BICO, "
        "PPL, VOLUME, VALOR, TEMPO_ABASTECIMENTO, ENCERRANTE, ENCERRANTE_INICIAL, NUMERO_REGISTRO, OWNER, "
        "CODIGO_VENDEDOR, STATUS, DATA_BAIXA, HORA_BAIXA, CHAVE_ABASTECIMENTO, SYNC_INTEGRACAO) values (:ID, 'F', 5, 0, "
        ":BOMBA, :DATA, :HORA, :BICO, :PPL, :VOLUME, :VALOR, :TEMPO, :ENCERRANTE, :INICIAL, :REGISTRO, :OWNER, "
        ":VENDEDOR, :STATUS, 0, 0, :CHAVE, 1)"));
    qi->parametro(QStringLiteral("ID"), novo);
    qi->parametro(QStringLiteral("BOMBA"), o.bomba);
    qi->parametro(QStringLiteral("DATA"), o.data);
    qi->parametro(QStringLiteral("HORA"), o.hora);
    qi->parametro(QStringLiteral("BICO"), o.bico);
    qi->parametro(QStringLiteral("PPL"), ppl);
    qi->parametro(QStringLiteral("VOLUME"), p.q1);
    qi->parametro(QStringLiteral("VALOR"), p.v);
    qi->parametro(QStringLiteral("TEMPO"), o.tempo);
    qi->parametro(QStringLiteral("ENCERRANTE"), p.encerrante1);
    // The initial totalizer is kept with two decimals, as the module's own rows are read.
    qi->parametro(QStringLiteral("INICIAL"), (p.encerrante1 - p.q1).corte(2));
    qi->parametro(QStringLiteral("REGISTRO"), o.registro);
    qi->parametro(QStringLiteral("OWNER"), o.owner);
    qi->parametro(QStringLiteral("VENDEDOR"), o.vendedor);
    qi->parametro(QStringLiteral("STATUS"), o.status);
    qi->parametro(QStringLiteral("CHAVE"), Valor::deInteiro(NovaChaveAbastecimento(novo)));
    if (!qi->execute()) {
        MostreErro(QStringLiteral("(BD.Abastecimentos_SaveNew) Erro SQL na inclusão de novo registro na tabela "
                                  "\"ABASTECIMENTOS\""));
        return false;
    }
    return BD().FB_COMMIT(*t);
}

// ------------------------------------------------------------------ the panel

bool PainelDivisao::Abra(int32_t id, const QString& bico, const QString& valor,
                         const std::function<bool()>& vendedorValido) {
    const EstadoMain& e = frmMain();
    if (QFile::exists(encontreArquivo(e.PastaDados, QStringLiteral("WDA030914.DAT")))) return false;
    if (TBDAut::instancia().PDVSelecaoAbastecimento(id) != 0) return false;
    if (id <= 0 || !(TextoToValor(valor) > Valor()) || (vendedorValido && !vendedorValido())) return false;
    if (pagoNoTerminal(statusAbastecimento(id))) {
        MostreInformacao(QStringLiteral("ATENÇÃO\r\rEste abastecimento foi pago no POS e não pode ser dividido!"));
        return false;
    }
    // Outside the electronic documents only a fueling of the pumps or of a declared
    // discontinuity is split.
    if (!e.ModoDFe()) {
        const int32_t origem = OrigemAbastecimento(id);
        if (origem != 1 && origem != 7) return false;
    }
    IndexField = id;
    Bico = bico;
    Original = Saldo = valor;
    Valor_.clear();
    visivel = true;
    return true;
}

void PainelDivisao::ValorChange(const QString& texto) {
    Valor_ = texto;
    Saldo = QStringLiteral("0,00");
    const Valor original = TextoToValor(Original), v = TextoToValor(Valor_);
    if (original > v) Saldo = ValorToTextoMilhar(2, original - v);
}

void PainelDivisao::ValorEnter() { ValorChange(FormateTextoMilhar(Valor_, 2)); }

bool PainelDivisao::ConfirmeDivisao() {
    if (processando) return false;
    const Valor v = TextoToValor(Valor_);
    if (v >= TextoToValor(Original)) {
        MostreInformacao(QStringLiteral("O valor não pode ser igual ou superior a R$ ") + Original + '!');
        return false;
    }
    if (!(v > Valor())) {
        MostreInformacao(QStringLiteral("Valor inválido!"));
        return false;
    }
    // An amount that would not sell as itself is refused before anyone is asked, and the nearest
    // one that does takes its place.
    Valor valor, volume, ppl;
    PartesDivisao partes;
    if (leiaAbastecimento(IndexField, valor, volume, ppl) &&
        CalculeDivisao(valor, volume, ppl, {}, v, partes) == ResultadoDivisao::SemDivisaoExata) {
        const Valor proximo = ValorDivisaoMaisProximo(valor, volume, ppl, v);
        MostreInformacao(semDivisaoExata(v, proximo));
        if (!proximo.zero()) ValorChange(ValorToTextoMilhar(2, proximo));
        return false;
    }
    const auto& login = servicosVendas().PecaLogin;
    const int32_t indice = login ? login(QStringLiteral("Identifique-se para esta função")) : 0;
    if (indice <= 0) return false;
    FuncionarioVenda responsavel;
    if (!FuncionarioPorIndice(indice, responsavel)) {
        MostreMensagem(QStringLiteral("Erro ao ler informações do responsável!"));
        return false;
    }
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Confirma divisão do abastecimento?"), mtWarning,
                              0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    processando = true;
    EstadoMain& e = frmMain();
    e.ProcessandoAbrirSemBarra(QStringLiteral("Processando, aguarde..."));
    if (DividaAbastecimento(IndexField, v)) {
        const TelaVendas* tela = telaVendas();
        e.CaixaLog(tela ? tela->turno().Chave : 0,
                   QStringLiteral("DIVISÃO DE ABASTECIMENTO REALIZADA POR \"") + responsavel.Nome +
                       QStringLiteral("\": BICO ") + Bico + QStringLiteral(" - ABASTECIMENTO DE R$ ") + Original +
                       QStringLiteral(" DIVIDIDO EM R$ ") + Valor_ + QStringLiteral(" + R$ ") + Saldo + '.');
    }
    e.ProcessandoFechar();
    processando = false;
    visivel = false;
    return true;
}
