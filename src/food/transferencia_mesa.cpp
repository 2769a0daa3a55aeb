#include "food/transferencia_mesa.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/valores.h"
#include "customers/fichas/fichas_consumo.h"
#include "customers/fichas/mescla_fichas.h"
#include "customers/fichas/travas_fichas.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "food/food_cfg.h"
#include "food/frmfood_transferenciamesa.h"
#include "registry/produtos/produtos.h"

namespace {

QString quantidadeTexto(Valor v) { return ValorToTextoMilhar(3, v); }

}  // namespace

TransferenciaMesa::TransferenciaMesa(int64_t origem, bool fracionadaUnidade)
    : origem_(origem), fracionadaUnidade_(fracionadaUnidade) {}

bool TransferenciaMesa::CarregueItensMesa() {
    linhas_.clear();
    atual_ = -1;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringList{QStringLiteral("select DI.INDEXFIELD,"), QStringLiteral("DI.NUMERO_ITEM,"),
                             QStringLiteral("DI.CODIGO_BARRAS,"), QStringLiteral("DI.DESCRICAO_ITEM,"),
                             QStringLiteral("DI.PRECO_UNITARIO,"), QStringLiteral("DI.QUANTIDADE,"),
                             QStringLiteral("DM.IDENTIFICACAO as IDENTIFICACAO_MESA"), QStringLiteral("from DOCAUX_ITENS DI"),
                             QStringLiteral("join DOCAUX_MAIN DM on DI.INDEXFIELD = DM.INDEXFIELD"),
                             QStringLiteral("where DI.INDEXFIELD = :INDEXFIELD"), QStringLiteral("and DI.STATUS_ITEM = :STATUS_ITEM"),
                             QStringLiteral("order by DI.DESCRICAO_ITEM,"), QStringLiteral("DI.NUMERO_ITEM")});
    q->parametro(QStringLiteral("INDEXFIELD"), origem_);
    q->parametro(QStringLiteral("STATUS_ITEM"), QStringLiteral("0"));
    if (!q->abra()) {
        MostreErro(QStringLiteral("Não foi possível retornar informações da mesa selecionada"));
        return false;
    }
    for (; !q->eof(); q->proximo()) {
        identificacaoOrigem_ = q->campo(QStringLiteral("IDENTIFICACAO_MESA")).texto();
        const int64_t codigo = q->campo(QStringLiteral("CODIGO_BARRAS")).inteiro64();
        RegProduto p;
        if (!ReturnProdutoMain_ByCodBarraIndexado(Valor::deInteiro(codigo), p)) {
            MostreErro(QStringLiteral("Erro ao ler informações do produto. Se o problema persistir entre em contato com a "
                                      "PEMU Sistemas."));
            linhas_.clear();
            return false;
        }
        LinhaTransferenciaMesa l;
        l.descricao = q->campo(QStringLiteral("DESCRICAO_ITEM")).texto();
        l.codigo = QString::number(codigo);
        l.lancada = l.fica = q->campo(QStringLiteral("QUANTIDADE")).valor();
        l.numero = q->campo(QStringLiteral("NUMERO_ITEM")).inteiro();
        l.unidade = p.leia<"UNIDADE">();
        linhas_ << l;
    }
    if (linhas_.isEmpty()) return false;
    atual_ = 0;
    return true;
}

QString TransferenciaMesa::ajuda(bool gradeComFoco) const {
    return gradeComFoco ? QStringLiteral("(ENTER) Digitar a quantidade a transferir  (DEL) Limpar a quantidade a tranferir  "
                                         "(CTRL + T) Transferir a quantidade total do item")
                        : QStringLiteral("Para realizar a transferência completa da mesa acione o botão transferir sem "
                                         "preencher qualquer item");
}

void TransferenciaMesa::AbraQuantidade() {
    if (atual_ < 0) return;
    const Valor t = linhas_[atual_].transferir;
    quantidade_ = t.zero() ? QString() : quantidadeTexto(t);
    quantidadeVisivel_ = true;
    peca(Campo::Quantidade);
}

void TransferenciaMesa::digiteQuantidade(const QString& texto) {
    // Digits and one decimal separator; never a sign.
    QString r;
    bool separador = false;
    for (QChar c : texto) {
        if (c.isDigit()) r += c;
        else if ((c == u',' || c == u'.') && !separador) {
            r += c;
            separador = true;
        }
    }
    quantidade_ = r;
}

void TransferenciaMesa::QuantidadeEnter() {
    if (!quantidadeVisivel_ || atual_ < 0) return;
    LinhaTransferenciaMesa& l = linhas_[atual_];
    QString texto = quantidade_;
    texto.replace(u'.', u',');
    const Valor q = TextoToValor3Dec(texto);
    quantidade_ = quantidadeTexto(q);
    if (l.unidade == 0 && !fracionadaUnidade_ && q.parteDecimal() != 0) {
        quantidade_ = quantidadeTexto(l.lancada);
        peca(Campo::Quantidade);
        MostreInformacao(QStringLiteral("Venda fracionada NÃO permitida!"));
        return;
    }
    if (q > l.lancada) {
        quantidade_ = quantidadeTexto(l.lancada);
        peca(Campo::Quantidade);
        MostreInformacao(QStringLiteral("A quantidade a ser transferida não pode ser maior que a quantidade lançada!"));
        return;
    }
    l.fica = l.lancada - q;
    l.transferir = q;
    quantidadeVisivel_ = false;
    peca(Campo::Grade);
}

void TransferenciaMesa::QuantidadeEsc() {
    quantidade_.clear();
    quantidadeVisivel_ = false;
    peca(Campo::Grade);
}

void TransferenciaMesa::LimpeLinha() {
    if (atual_ < 0) return;
    linhas_[atual_].transferir = Valor();
    linhas_[atual_].fica = linhas_[atual_].lancada;
}

void TransferenciaMesa::TransfiraTudo() {
    if (atual_ < 0) return;
    linhas_[atual_].fica = Valor();
    linhas_[atual_].transferir = linhas_[atual_].lancada;
}

void TransferenciaMesa::Transfira() {
    if (ocupada_ || fechada_) return;
    ocupada_ = true;
    transfira();
    ocupada_ = false;
}

void TransferenciaMesa::transfira() {
    QString destino = destino_.trimmed();
    if (destino.isEmpty()) {
        MostreInformacao(QStringLiteral("Informe a identificação da mesa destino!"));
        peca(Campo::Destino);
        return;
    }
    // A till that never opened an account has not read the usable numbers yet.
    if (FoodCFG().ComandasDisponiveis().isEmpty() && !FoodCFG().CarregueComandasDisponiveis()) {
        peca(Campo::Destino);
        return;
    }
    if (!FoodCFG().ComandaValida(destino)) {
        MostreErro('"' + destino_.trimmed() + QStringLiteral("\" NÃO é uma identificação de CONTA/COMANDA válida (não cadastrada)!"));
        peca(Campo::Destino);
        return;
    }
    const int64_t d = ReturnIndexFicha(destino);
    // Neither account may be in another till's hands.
    if ((d > 0 && PDVQueBloqueiaFicha(true, d) != 0) || PDVQueBloqueiaFicha(true, origem_) != 0) {
        peca(Campo::Destino);
        return;
    }
    if (d == origem_) {
        MostreInformacao(QStringLiteral("Mesa de destino não pode ser igual a mesa de origem"));
        return;
    }
    bool vazias = true, inteiras = true;
    for (const LinhaTransferenciaMesa& l : std::as_const(linhas_)) {
        if (!l.transferir.zero()) vazias = false;
        if (l.transferir != l.lancada) inteiras = false;
    }
    const bool total = vazias || inteiras;
    const QChar fe(0xFE);
    const auto campo = [fe](const QString& t) { return QString(fe) + t + fe; };
    QStringList linhas;
    for (const LinhaTransferenciaMesa& l : std::as_const(linhas_))
        if (total || !l.transferir.zero())
            linhas << campo(QString::number(l.numero)) + campo(ValorToTexto3Dec(l.fica)) +
                          campo(l.transferir.zero() ? QString() : ValorToTexto3Dec(l.transferir));
    const QString pergunta =
        total ? QStringLiteral("Deseja realizar a transferência TOTAL da mesa ") + identificacaoOrigem_ +
                    QStringLiteral(" para a mesa ") + destino + u'?'
              : QStringLiteral("Deseja realizar a transferência PARCIAL de ") + QString::number(linhas.size()) +
                    QStringLiteral(" ítens da mesa ") + identificacaoOrigem_ + QStringLiteral(" para a mesa ") + destino + u'?';
    if (MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), pergunta, mtWarning, 0, mrNo, mbYes | mbNo) != mrYes) return;
    bool ok;
    if (!total) ok = TransfiraItensFicha(destino, linhas, false, d, origem_);
    else if (d != 0) ok = MescleFichas({QString::number(d), QString::number(origem_)}) > 0;
    else ok = TransfiraItensFicha(destino, linhas, true, 0, origem_);
    if (!ok) {
        MostreErro(QStringLiteral("Erro ao transferir itens das mesas. Se o problema persistir entre em contato com a PEMU "
                                  "Sistemas."));
        return;
    }
    transferida_ = true;
    MostreInformacao(QStringLiteral("Transferência realizada com sucesso!"));
    fechada_ = true;
}

void TransferenciaMesa::LibereTravas() const {
    DesbloqueieFicha(origem_);
    if (const int64_t d = ReturnIndexFicha(destino_.trimmed()); d > 0) DesbloqueieFicha(d);
}

bool ExibaTransferencia(int64_t origem, bool fracionadaUnidade) {
    if (!BloqueiePV(origem)) return false;
    TransferenciaMesa logica(origem, fracionadaUnidade);
    if (!logica.CarregueItensMesa()) {
        DesbloqueieFicha(origem);
        return false;
    }
    {
        TfrmFOOD_TransferenciaMesa tela(logica);
        operador().exibaModal(tela, QLatin1String(TfrmFOOD_TransferenciaMesa::Nome));
    }
    logica.LibereTravas();
    return logica.transferida();
}
