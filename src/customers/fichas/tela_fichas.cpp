#include "customers/fichas/tela_fichas.h"

#include "common/caminhos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "customers/fichas/carga_ficha.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "customers/fichas/travas_fichas.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "printers/impfiscal.h"

#include <QFile>

ServicosTelaFichas& servicosTelaFichas() {
    static ServicosTelaFichas s;
    return s;
}

TelaFichasConsumo::TelaFichasConsumo(VendaFicha& venda)
    : venda_(venda),
      confirmar_(!QFile::exists(
          caminho(frmMain().PastaPrograma, QStringLiteral("CONFIRMAR_COMANDA_TELA_VENDAS.OFF")))) {}

void TelaFichasConsumo::FormShow() {
    if (!venda_.vendaAberta()) DesbloqueieFichasDoPDV();
    AtualizeListaFichas();
}

void TelaFichasConsumo::Atualize() {
    if (carregando_) return;
    if (!venda_.vendaAberta()) DesbloqueieFichasDoPDV();
    AtualizeListaFichas();
}

bool TelaFichasConsumo::AtualizeListaFichas() {
    const int64_t selecionada = chaveSelecionada();
    linhas_.clear();
    atual_ = -1;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    t->SomenteLeitura = true;
    q->definaSQL(QStringLiteral("SELECT INDEXFIELD, IDENTIFICACAO, MODULO_ORIGEM, MODULO_CODIGO, VALOR_TOTAL FROM DOCAUX_MAIN "
                                "WHERE TIPO='0' AND STATUS<=0 ORDER BY IDENTIFICACAO ASC, INDEXFIELD ASC"));
    if (!q->abra()) {
        MostreMensagem(QStringLiteral("Erro SELECT na tabela \"DOCAUX_MAIN\""));
        return false;
    }
    const QList<int64_t> naVenda = venda_.fichasDaVenda();
    for (; !q->eof(); q->proximo()) {
        LinhaFichaTela l;
        l.chave = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
        if (naVenda.contains(l.chave)) continue;
        l.identificacao = q->campo(QStringLiteral("IDENTIFICACAO")).texto();
        l.total = q->campo(QStringLiteral("VALOR_TOTAL")).valor();
        l.moduloOrigem = q->campo(QStringLiteral("MODULO_ORIGEM")).inteiro();
        l.moduloCodigo = q->campo(QStringLiteral("MODULO_CODIGO")).inteiro();
        if (l.chave == selecionada) atual_ = int(linhas_.size());
        linhas_ << l;
    }
    if (atual_ < 0 && !linhas_.isEmpty()) atual_ = 0;
    return true;
}

bool TelaFichasConsumo::Escolha() {
    const int64_t chave = chaveSelecionada();
    if (chave <= 0) {
        MostreInformacao(QStringLiteral("Selecione uma CONTA CLIENTE válida!"));
        return false;
    }
    if (PDVQueBloqueiaFicha(true, chave) != 0) return false;
    if (venda_.modoContaCliente()) {
        if (venda_.vendaAberta()) {
            MostreMensagem(QStringLiteral("Cupom fiscal ABERTO! Opção indisponível!"));
            return false;
        }
        const QString identificacao = linhas_[atual_].identificacao;
        carregando_ = true;
        const bool ok = RegistreFichaNoCupom(venda_, chave, true);
        carregando_ = false;
        if (ok && servicosTelaFichas().ExibaContaNaTela) servicosTelaFichas().ExibaContaNaTela(identificacao, chave);
        AtualizeListaFichas();
        return ok;
    }
    if (confirmar_ &&
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("CONFIRMA A VENDA DA COMANDA? \r\r\r") + linhas_[atual_].identificacao,
                                         bdSim | bdNao, mrNo, 0, 0, 0) != mrYes)
        return false;
    carregando_ = true;
    const bool ok = RegistreFichaNoCupom(venda_, chave);
    carregando_ = false;
    AtualizeListaFichas();
    return ok;
}

QString TelaFichasConsumo::semPrefixoCatraca(const QString& texto) const {
    if (!opcoesPreVenda().CatracaAtiva || texto.isEmpty()) return texto;
    int letras = 0;
    for (QChar c : texto)
        if (c.isLetter()) ++letras;
    const QString resto = texto.mid(1);
    bool digitos = !resto.isEmpty();
    for (QChar c : resto)
        if (!c.isDigit()) digitos = false;
    return letras == 1 && digitos ? resto : texto;
}

int TelaFichasConsumo::Busque(const QString& texto) {
    const QString alvo = semPrefixoCatraca(texto.trimmed().toUpper());
    if (alvo.isEmpty()) return atual_;
    for (int i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].identificacao.trimmed() == alvo) {
            atual_ = i;
            return i;
        }
    return -1;
}

int TelaFichasConsumo::LocalizeFichaNaLista(const QString& identificacao) {
    const QString passada = UpperCaseAcentuado(identificacao);
    const QString normalizada = semPrefixoCatraca(passada);
    bool numero = false;
    if (normalizada.toLongLong(&numero) <= 0 || !numero) return -1;
    for (int i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].identificacao == passada || linhas_[i].identificacao == normalizada) {
            atual_ = i;
            return i;
        }
    return -1;
}

void TelaFichasConsumo::Transfira() {
    if (venda_.vendaAberta()) {
        MostreMensagem(QStringLiteral("Cupom fiscal ABERTO! Opção indisponível!"));
        return;
    }
    if (venda_.modoContaCliente()) {
        MostreInformacao(QStringLiteral("MESCLAGEM de CONTAS disponível apenas na tela do CAIXA!"));
        return;
    }
    const int64_t chave = chaveSelecionada();
    if (chave <= 0 || PDVQueBloqueiaFicha(true, chave) != 0) return;
    if (!servicosTelaFichas().TransfiraMesa) {
        MostreMensagem(MensagemModuloIndisponivel(QStringLiteral("Transferência de mesas")));
        return;
    }
    servicosTelaFichas().TransfiraMesa(chave);
    AtualizeListaFichas();
}

void TelaFichasConsumo::Cancele() {
    const int64_t chave = chaveSelecionada();
    if (chave <= 0 || PDVQueBloqueiaFicha(true, chave) != 0) return;
    if (venda_.modoContaCliente()) {
        MostreInformacao(QStringLiteral("CANCELAMENTO de CONTA-CLIENTE disponível apenas na tela do CAIXA!"));
        return;
    }
    if (venda_.vendaAberta()) {
        MostreMensagem(QStringLiteral("CANCELAMENTO de CONTA-CLIENTE disponível apenas quando não houver venda em "
                                      "andamento (cupom aberto)!"));
        return;
    }
    if (!servicosTelaFichas().CanceleFichaConsumo) {
        MostreMensagem(MensagemModuloIndisponivel(QStringLiteral("Cancelamento de conta-cliente")));
        return;
    }
    const LinhaFichaTela linha = linhas_[atual_];
    servicosTelaFichas().CanceleFichaConsumo(linha.identificacao, ValorToTextoMilhar(2, linha.total));
    AtualizeListaFichas();
}

void TelaFichasConsumo::Conferencia(bool consolidada) {
    if (chaveSelecionada() <= 0) {
        MostreErro(QStringLiteral("Selecione uma conta válida para impressão!"));
        return;
    }
    const ServicosTelaFichas& s = servicosTelaFichas();
    if (!s.MonteExtratoConta) {
        MostreMensagem(MensagemModuloIndisponivel(QStringLiteral("Conferência de conta")));
        return;
    }
    QStringList extrato;
    const int64_t conta = s.MonteExtratoConta(linhas_[atual_].identificacao, extrato, consolidada);
    if (!extrato.isEmpty()) {
        EstadoMain& e = frmMain();
        if (e.PortaECF != 0) {
            QString resposta;
            ImpFiscal_ImprimeRelatorioGerencialNomeado(uint16_t(e.PortaECF), QStringLiteral("CONF.MESA"), extrato, 1, resposta);
        } else {
            // Shown on screen; the window prints it instead in the electronic-document modes.
            TfrmShowMemo_ECF::MostreRelatorioLista(extrato, QStringLiteral("CONFCONTA.TXT"),
                                                   QStringLiteral("CONFERÊNCIA DE CONTA"), true);
        }
    }
    if (conta > 0 && s.RegistreConferenciaImpressa) s.RegistreConferenciaImpressa(conta);
}
