#include "payment/troco/relacionamento_troco.h"

#include "common/acesso_funcionarios.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/nao_cancelaveis.h"
#include "common/operador.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/bd.h"
#include "payment/config_pagamento.h"
#include "payment/escolhas_pagamento.h"
#include "payment/troco/frmvendas_troco.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>

#include <optional>

namespace {

const QString ErroLeitura = QStringLiteral("(frmVendas_Troco) Erro SQL ao ler informações na tabela de CUPOM_TROCO!");

bool servidorComTabela(Consulta& q) { return BD().FB_TabelaExiste(q, QStringLiteral("CUPOM_TROCO")); }

int32_t dia(const QString& data) { return DataValida(data) ? DataToDiaSerial(data) : 0; }

}  // namespace

QString ReturnDescricaoTipoTroco(int tipo) {
    switch (tipo) {
    case TipoTroco::ChequeTroco: return QStringLiteral("CHEQUE-TROCO");
    case TipoTroco::DepositoEmConta: return QStringLiteral("DEPÓSITO EM CONTA");
    case TipoTroco::ValeCompra: return QStringLiteral("VALE-COMPRA");
    default: return {};
    }
}

int32_t LocalizeFormaDinheiro(QString& descricao) {
    descricao.clear();
    int32_t encontrada = -1;
    const FimVarredura fim =
        VarraArquivo<LayoutFormaPagamento>(ArquivoDados(ArquivoFormasPagamento), [&](const RegFormaPagamento& f, int64_t) {
            if (f.leia<"DELETED">() || f.leia<"TIPO">() != TipoFormaDinheiro ||
                !f.leia<"DESCRICAO">().toUpper().contains(QStringLiteral("DINH")))
                return false;
            encontrada = f.chave();
            descricao = f.leia<"DESCRICAO">().trimmed();
            return true;
        });
    if (fim == FimVarredura::ErroLeitura)
        MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo \"FORMASPG.DAT\"! Tecle ENTER para continuar."));
    if (encontrada >= 0) return encontrada;
    if (!QFile::exists(ArquivoDados(ArquivoFormasPagamento))) return -1;
    return ReturnFormaDinheiro(descricao);
}

bool CupomDispensaRelacionamento(int32_t chaveCupom) {
    RegCupom c;
    if (!ReturnCupom_ByIndexField(c, chaveCupom)) return false;
    Valor pago;
    for (int k = 0; k < 4; ++k) {
        const int32_t forma = c.leia<"FORMAPG_COD">(k);
        if (forma <= 0) continue;
        pago += c.leia<"VALOR">(k);
        RegFormaPagamento f;
        if (!ReturnFormaPagamento_ByIndex(forma, f)) continue;
        const int tipo = f.leia<"TIPO">();
        const int32_t codigoId = f.leia<"CODIGOID">();
        if (tipo == TipoFormaDinheiro || (tipo == 7 && (codigoId == 998 || codigoId == 995))) return true;
    }
    return c.leia<"TOTAL">() >= pago;
}

bool CupomPossuiRelacionamentoTroco(int32_t chaveCupom) {
    if (!configPagamento().RelacionamentoTrocoAtivo || !BD().FB_ConexaoSERVERAtiva(false)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!servidorComTabela(*q)) return false;
    q->definaSQL(QStringLiteral("select * from CUPOM_TROCO where INDEXFIELD = :INDEXFIELD"));
    q->parametro("INDEXFIELD", chaveCupom);
    return q->abra() && !q->eof();
}

bool ExporteTrocos(int32_t caixa, QStringList& linhas, const std::function<QString(const QString&)>& verificacao) {
    linhas.clear();
    if (!BD().FB_ConexaoSERVERAtiva(true)) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!servidorComTabela(*q)) return false;
    q->definaSQL(QStringLiteral("SELECT * FROM CUPOM_TROCO WHERE COD_CAIXA = :COD_CAIXA ORDER BY INDEXFIELD ASC"));
    q->parametro("COD_CAIXA", caixa);
    if (!q->abra()) {
        MostreErro(QStringLiteral("Erro SQL/SERVER ao ler informações de relacionamento de trocos!"));
        return false;
    }
    const QChar d = u'\u00FE';
    for (; !q->eof(); q->proximo()) {
        RegCupom c;
        const bool achou = ReturnCupom_ByIndexField(c, q->campo("INDEXFIELD").inteiro());
        const QStringList campos = {
            QStringLiteral("35"),
            QString::number(achou ? c.leia<"NUMERO_COO">() : 0),
            QString::number(achou ? c.leia<"IDCOPIA">() : 0),
            QString::number(q->campo("CODPEMU_RESPONSAVEL").inteiro()),
            QString::number(q->campo("COD_TIPO_TROCO").inteiro()),
            QString::number(q->campo("COD_AUX_TIPOTROCO").inteiro()),
            ValorToTextoLivre(q->campo("DATA_HORA").valor()),
            ValorToTexto(q->campo("VALOR").valor()),
            QString::number(q->campo("DATA_DEPOSITO").inteiro()),
        };
        QString linha;
        for (const QString& campo : campos) linha += d + campo + d;
        linhas << linha + d + (verificacao ? verificacao(linha) : QString()) + d;
    }
    return true;
}

void AbraRelacionamentoTroco(int32_t chaveCupom) {
    static bool aberta = false;
    QString descricao;
    if (aberta || LocalizeFormaDinheiro(descricao) < 0 || CupomDispensaRelacionamento(chaveCupom)) return;
    aberta = true;
    RelacionamentoTroco logica(chaveCupom);
    TfrmVendas_Troco tela(logica);
    logica.CarregueCupom();
    tela.sincronize();
    operador().exibaModal(tela, QLatin1String(TfrmVendas_Troco::NomeForma));
    aberta = false;
}

// --- The screen --------------------------------------------------------------------------------

RelacionamentoTroco::RelacionamentoTroco(int32_t chaveCupom) { cupom_.chave = chaveCupom; }

void RelacionamentoTroco::CarregueCupom() {
    const int32_t chave = cupom_.chave;
    cupom_ = CupomTroco();
    cupom_.chave = chave;
    linhas_.clear();
    restante_ = Valor();
    if (!QFile::exists(ArquivoCupomDAT())) {
        MostreInformacao(QStringLiteral("Nenhum cupom fiscal foi emitido até o momento."));
        return;
    }
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Localizando informações do cupom fiscal, aguarde..."));
    RegCupom c;
    const bool achou = ReturnCupom_ByIndexField(c, chave);
    frmMain().ProcessandoFechar();
    if (!achou) {
        MostreInformacao(QStringLiteral("Não foi possível localizar informações sobre o cupom fiscal CÓD. BD ") +
                         QString::number(chave) + QStringLiteral(". Entre em contato com a Pemu Sistemas."));
        return;
    }
    if (c.leia<"CANCELADO">()) {
        MostreInformacao(QStringLiteral("Cupom fiscal número ") + QString::number(c.leia<"NUMERO_COO">()) +
                         QStringLiteral(" encontra-se cancelado, não sendo possível prosseguir com o relacionamento de "
                                        "troco."));
        return;
    }
    cupom_.carregado = true;
    cupom_.caixa = c.leia<"COD_CAIXA">();
    const int32_t coo = c.leia<"NUMERO_COO">();
    cupom_.numero = coo < 1 ? QStringLiteral("-") : IntToStrZeros(6, coo);
    cupom_.dataMovimento = DiaSerialToData(TextoToInteiro(c.leia<"DATA_MOVIMENTO">().trimmed()));
    cupom_.dataEmissao = c.leia<"DATA">();
    cupom_.horaEmissao = c.leia<"HORA">();
    RegFuncionario f;
    if (c.leia<"VENDEDOR_COD">() > 0 && ReturnFuncionario_ByIndex(f, c.leia<"VENDEDOR_COD">())) {
        codigoOperador_ = operadorAnterior_ = IntToStrZeros(3, f.leia<"CODIGO">());
        nomeOperador_ = f.leia<"NOME">().trimmed();
        responsavelIndice_ = f.chave();
        responsavelPemu_ = f.leia<"CODIGOPEMU">();
    }
    if (c.leia<"PLACA">().trimmed().size() > 1) cupom_.placa = c.leia<"PLACA">().trimmed();
    if (c.leia<"ODOMETRO">() > 0) cupom_.odometro = QString::number(c.leia<"ODOMETRO">());
    for (int k = 0; k < 4; ++k) {
        RegFormaPagamento forma;
        if (!ReturnFormaPagamento_ByIndex(c.leia<"FORMAPG_COD">(k), forma)) continue;
        cupom_.formas << forma.leia<"DESCRICAO">().trimmed();
        cupom_.valores << ValorToTextoMilhar(2, c.leia<"VALOR">(k));
        const QString deposito = c.leia<"DATA_DEPOSITO">(k);
        cupom_.vencimentos << (DataValida(deposito) ? deposito : QString());
        cupom_.recebido += c.leia<"VALOR">(k);
    }
    cupom_.total = c.leia<"TOTAL">();
    cupom_.troco = cupom_.recebido - cupom_.total;
    QString descricao;
    const int32_t dinheiro = LocalizeFormaDinheiro(descricao);
    RegFormaPagamento formaDinheiro;
    if (ReturnFormaPagamento_ByIndex(dinheiro, formaDinheiro)) formaDinheiroPemu_ = formaDinheiro.leia<"CODIGOPEMU">();
    linhas_ << LinhaTroco{descricao, {}, cupom_.troco, TipoTroco::Dinheiro, formaDinheiroPemu_, {}};
    restante_ = cupom_.troco;
}

void RelacionamentoTroco::digiteOperador(const QString& codigo) {
    codigoOperador_ = codigo.left(3);
    nomeOperador_.clear();
    responsavelIndice_ = responsavelPemu_ = 0;
    senha_.clear();
}

void RelacionamentoTroco::OperadorExit() {
    if (codigoOperador_ == operadorAnterior_) return;
    const int32_t codigo = TextoToInteiro(codigoOperador_.trimmed());
    int32_t indice = codigo > 0 ? ReturnIndexFuncionario_ByCodigo(codigo) : 0;
    if (indice <= 0) indice = EscolhaFuncionarioPagamento(QString());
    RegFuncionario f;
    if (indice <= 0) {
        codigoOperador_.clear();
    } else if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreInformacao(QStringLiteral("Erro ao Ler Informações do Funcionário Digitado!"));
        codigoOperador_.clear();
    } else {
        codigoOperador_ = IntToStrZeros(3, f.leia<"CODIGO">());
        nomeOperador_ = f.leia<"NOME">().trimmed();
        responsavelIndice_ = indice;
        responsavelPemu_ = f.leia<"CODIGOPEMU">();
    }
    operadorAnterior_ = codigoOperador_;
}

QList<int32_t> RelacionamentoTroco::chequesDaDivisao() const {
    QList<int32_t> cheques;
    for (const LinhaTroco& l : linhas_)
        if (l.tipo == TipoTroco::ChequeTroco) cheques << l.auxiliar;
    return cheques;
}

void RelacionamentoTroco::recalculeDinheiro() {
    if (linhas_.isEmpty()) return;
    Valor outros;
    for (qsizetype i = 1; i < linhas_.size(); ++i) outros += linhas_[i].valor;
    linhas_[0].valor = cupom_.troco - outros;
}

bool RelacionamentoTroco::Insira() {
    if (!cupom_.carregado) return false;
    if (linhas_.size() > 1 && linhas_[0].valor.bruto() <= 0) {
        MostreInformacao(QStringLiteral("O valor do troco já foi totalmente relacionado."));
        return false;
    }
    editando_ = true;
    candidatos_.clear();
    selecionado_.reset();
    valorCheque_.clear();
    deposito_.clear();
    numeroCheque_ = 0;
    return true;
}

bool RelacionamentoTroco::LocalizeCheque(int32_t numero) {
    if (!editando_ || numero <= 0) return false;
    numeroCheque_ = numero;
    selecionado_.reset();
    valorCheque_.clear();
    deposito_ = AdieFimDeSemana(SomeDiasData(ReturnDataAtual(), 1));
    switch (LocalizeChequeTroco(numero, chequesDaDivisao(), candidatos_)) {
    case BuscaChequeTroco::Encontrados: return true;
    case BuscaChequeTroco::TodosUsados: MostreInformacao(QStringLiteral("Cheque-troco utilizado anteriormente!")); break;
    case BuscaChequeTroco::NaoEncontrado:
        MostreInformacao(QStringLiteral("Cheque Nº ") + IntToStrZeros(6, numero) + QStringLiteral(" não encontrado!"));
        break;
    }
    return false;
}

bool RelacionamentoTroco::EscolhaCheque(int linha) {
    if (linha < 0 || linha >= candidatos_.size()) return false;
    const ChequeTrocoLivre& c = candidatos_[linha];
    if (chequesDaDivisao().contains(c.indice)) {
        MostreInformacao(QStringLiteral("Este cheque-troco já foi relacionado anteriormente!"));
        return false;
    }
    selecionado_ = c;
    valorCheque_ = c.valor.bruto() > 0 ? ValorToTexto(c.valor) : QString();
    return true;
}

void RelacionamentoTroco::digiteValorCheque(const QString& texto) {
    if (valorEditavel()) valorCheque_ = texto.left(12);
}

void RelacionamentoTroco::digiteDeposito(const QString& data) {
    const QString ajustada = AjusteData(data.trimmed());
    deposito_ = ajustada.isEmpty() ? data.trimmed() : ajustada;
}

QString RelacionamentoTroco::diaSemanaDeposito() const { return DataValida(deposito_) ? ReturnDiaSemana(deposito_) : QString(); }

bool RelacionamentoTroco::RegistreCheque() {
    if (!editando_) return false;
    if (!selecionado_) {
        MostreInformacao(QStringLiteral("Selecione um cheque-troco antes de prosseguir."));
        return false;
    }
    const Valor valor = TextoToValor(valorCheque_);
    if (valor > restante_) {
        MostreInformacao(QStringLiteral("O valor do cheque (R$") + ValorToTextoMilhar(2, valor) +
                         QStringLiteral(") não pode ser superior ao valor restante do troco (R$") +
                         ValorToTextoMilhar(2, restante_) + QStringLiteral(")."));
        return false;
    }
    if (valorEditavel() && valor.bruto() <= 0) {
        MostreInformacao(QStringLiteral("Informe um valor para o cheque informado."));
        return false;
    }
    if (!DataValida(deposito_)) {
        MostreInformacao(QStringLiteral("Informe a data de depósito do cheque informado."));
        return false;
    }
    const int32_t hoje = ReturnDiaSerialHoje();
    if (DataToDiaSerial(deposito_) < hoje) {
        MostreInformacao(QStringLiteral("A data de depósito não pode ser inferior à data atual."));
        return false;
    }
    if (ReturnDiasEntreDatas(ReturnDataAtual(), deposito_) > PrazoMaximoDias) {
        MostreInformacao(QStringLiteral("O prazo máximo para troco pré-datado é de 90 dias à partir da data atual."));
        return false;
    }
    if (valor.bruto() <= 0) {
        MostreInformacao(QStringLiteral("Valor do troco inválido!"));
        return false;
    }
    Valor outros = valor;
    for (qsizetype i = 1; i < linhas_.size(); ++i) outros += linhas_[i].valor;
    if (outros > cupom_.troco) {
        MostreInformacao(QStringLiteral("Valor relacionado para o troco NÃO por ser superior ao valor do troco dado no "
                                        "cupom fiscal!"));
        return false;
    }
    linhas_ << LinhaTroco{ReturnDescricaoTipoTroco(TipoTroco::ChequeTroco),
                          QStringLiteral("CHEQUE TROCO Nº ") + IntToStrZeros(6, selecionado_->numero) +
                              QStringLiteral(" DO BANCO ") + selecionado_->banco + QStringLiteral(". DEPÓSITO EM ") +
                              deposito_ + '.',
                          valor, TipoTroco::ChequeTroco, selecionado_->indice, deposito_};
    restante_ -= valor;
    recalculeDinheiro();
    CanceleEdicao();
    return true;
}

void RelacionamentoTroco::CanceleEdicao() {
    editando_ = false;
    candidatos_.clear();
    selecionado_.reset();
    valorCheque_.clear();
    deposito_.clear();
    numeroCheque_ = 0;
}

bool RelacionamentoTroco::Apague(int linha) {
    if (linha < 1 || linha >= linhas_.size()) return false;
    restante_ += linhas_[linha].valor;
    linhas_.removeAt(linha);
    recalculeDinheiro();
    return true;
}

bool RelacionamentoTroco::ValideResponsavel() {
    if (responsavelPemu_ <= 0) {
        MostreInformacao(QStringLiteral("Identifique o(a) vendedor(a) responsável pelo registro do troco!"));
        return false;
    }
    if (linhas_.size() <= 1) return true;
    if (senha_.isEmpty()) {
        MostreErro(QStringLiteral("Informe uma senha válida."));
        return false;
    }
    CadastroFuncionarios* cadastro = cadastroFuncionarios();
    if (!cadastro || !cadastro->confiraSenha(responsavelIndice_, senha_)) {
        MostreErro(QStringLiteral("Senha incorreta/inválida!"));
        return false;
    }
    return true;
}

bool RelacionamentoTroco::Registre() {
    if (fechado_ || editando_) return false;
    if (!ValideResponsavel()) return false;
    switch (GraveRelacionamentoTroco()) {
    case Gravacao::Gravado:
        fechado_ = true;
        resultado_ = QStringLiteral("OK");
        return true;
    case Gravacao::SemConexao:
        // Nothing was recorded: the operator is told, and may try again once the server answers.
        BD().FB_ConexaoSERVERAtiva(true);
        break;
    case Gravacao::ChequeUsado:
    case Gravacao::Falhou: break;
    }
    falhou_ = true;
    return false;
}

bool RelacionamentoTroco::Saia() {
    if (!falhou_ || editando_) return false;
    fechado_ = true;
    resultado_ = QStringLiteral("abort");
    return true;
}

RelacionamentoTroco::Gravacao RelacionamentoTroco::GraveRelacionamentoTroco() {
    if (!BD().FB_ConexaoSERVERAtiva(false)) return Gravacao::SemConexao;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    if (!servidorComTabela(*q)) {
        MostreErro(ErroLeitura);
        return Gravacao::Falhou;
    }
    // A cheque a value exchange gave is used too, even when its mark was never written.
    const bool comTrocaValores = BD().FB_TabelaExiste(*q, QStringLiteral("TROCA_VALORES_TROCO"));
    q.reset();
    t->inicie();
    const QList<int32_t> cheques = chequesDaDivisao();
    // Two tills must not give one cheque: the cheques are checked free and marked under one
    // network lock, against the marks and against the rows already recorded.
    std::optional<TravaArquivoControle> trava;
    if (!cheques.isEmpty()) {
        OpcoesTravaRede opcoes;
        opcoes.aguardar = true;
        trava.emplace(QString::fromLatin1(TravaChequesTroco), opcoes);
        if (!trava->obtida()) {
            MostreErro(QStringLiteral("ATENÇÃO\rOs cheques-troco estão em uso por outra estação. Tente novamente!"));
            return Gravacao::Falhou;
        }
    }
    for (int32_t cheque : cheques) {
        Consulta outro(t->conexao(), t.get());
        outro.definaSQL(QStringLiteral("select count(*) as N from CUPOM_TROCO where COD_TIPO_TROCO = :T and "
                                       "COD_AUX_TIPOTROCO = :C and INDEXFIELD <> :K"));
        outro.parametro("T", TipoTroco::ChequeTroco);
        outro.parametro("C", cheque);
        outro.parametro("K", cupom_.chave);
        if (!outro.abra()) {
            MostreErro(ErroLeitura);
            t->desfaca();
            return Gravacao::Falhou;
        }
        int64_t naTroca = 0;
        if (comTrocaValores) {
            Consulta troca(t->conexao(), t.get());
            troca.definaSQL(QStringLiteral("select count(*) as N from TROCA_VALORES_TROCO where TIPO_ORIGEM = 1 and IDX_ORIGEM = :C"));
            troca.parametro("C", cheque);
            if (!troca.abra()) {
                MostreErro(ErroLeitura);
                t->desfaca();
                return Gravacao::Falhou;
            }
            naTroca = troca.campo("N").inteiro();
        }
        const bool usado = outro.campo("N").inteiro() > 0 || naTroca > 0 ||
                           (ChequeTrocoMarcado(cheque) && !ChequeTrocoMarcadoParaCupom(cheque, cupom_.chave));
        if (usado) {
            MostreInformacao(QStringLiteral("Cheque-troco utilizado anteriormente!"));
            t->desfaca();
            return Gravacao::ChequeUsado;
        }
    }
    const Valor dataHora = ReturnSegundosAgora();
    for (const LinhaTroco& l : linhas_) {
        const auto parametros = [&](Consulta& c) {
            c.parametro("INDEXFIELD", cupom_.chave);
            c.parametro("COD_CAIXA", cupom_.caixa);
            c.parametro("CODPEMU_RESPONSAVEL", responsavelPemu_);
            c.parametro("COD_RESPONSAVEL", responsavelIndice_);
            c.parametro("COD_TIPO_TROCO", l.tipo);
            c.parametro("COD_AUX_TIPOTROCO", l.auxiliar);
            c.parametro("DATA_DEPOSITO", dia(l.deposito));
            c.parametro("VALOR", l.valor);
            c.parametro("OBSERVACAO", l.detalhes.trimmed());
        };
        Consulta existe(t->conexao(), t.get());
        existe.definaSQL(QStringLiteral(
            "select count(*) as N from CUPOM_TROCO where INDEXFIELD = :INDEXFIELD and COD_CAIXA = :COD_CAIXA and "
            "CODPEMU_RESPONSAVEL = :CODPEMU_RESPONSAVEL and COD_RESPONSAVEL = :COD_RESPONSAVEL and "
            "COD_TIPO_TROCO = :COD_TIPO_TROCO and COD_AUX_TIPOTROCO = :COD_AUX_TIPOTROCO and VALOR = :VALOR and "
            "coalesce(OBSERVACAO, '') = :OBSERVACAO and coalesce(DATA_DEPOSITO, 0) = :DATA_DEPOSITO"));
        parametros(existe);
        if (!existe.abra()) {
            MostreErro(ErroLeitura);
            t->desfaca();
            return Gravacao::Falhou;
        }
        if (existe.campo("N").inteiro() > 0) continue;
        Consulta insere(t->conexao(), t.get());
        insere.definaSQL(QStringLiteral(
            "insert into CUPOM_TROCO (INDEXFIELD, COD_CAIXA, CODPEMU_RESPONSAVEL, COD_RESPONSAVEL, COD_TIPO_TROCO, "
            "COD_AUX_TIPOTROCO, DATA_HORA, DATA_DEPOSITO, VALOR, OBSERVACAO) values (:INDEXFIELD, :COD_CAIXA, "
            ":CODPEMU_RESPONSAVEL, :COD_RESPONSAVEL, :COD_TIPO_TROCO, :COD_AUX_TIPOTROCO, :DATA_HORA, :DATA_DEPOSITO, "
            ":VALOR, :OBSERVACAO)"));
        parametros(insere);
        insere.parametro("DATA_HORA", dataHora);
        if (!insere.execute()) {
            MostreErro(QStringLiteral("(frmVendas_Troco) Erro SQL na inclusão de novo registro na tabela de CUPOM_TROCO!"));
            t->desfaca();
            return Gravacao::Falhou;
        }
    }
    if (!t->confirme()) {
        MostreErro(QStringLiteral("(frmVendas_Troco) Erro SQL/Commit ao concretizar transação!"));
        t->desfaca();
        return Gravacao::Falhou;
    }
    // Marked only once the rows are committed: a registration rolled back leaves no mark.
    for (const LinhaTroco& l : linhas_) {
        if (l.tipo != TipoTroco::ChequeTroco || ChequeTrocoMarcadoParaCupom(l.auxiliar, cupom_.chave)) continue;
        RegUsoChequeTroco uso;
        uso.grave<"INDEXFIELD_CHEQUE">(l.auxiliar);
        uso.grave<"INDEXFIELD_CUPOM">(cupom_.chave);
        uso.grave<"COD_CAIXA">(cupom_.caixa);
        uso.grave<"DATA_DEPOSITO">(dia(l.deposito));
        uso.grave<"VALOR">(l.valor);
        if (const uint8_t r = GraveUsoChequeTroco(uso); r != 0)
            frmMain().SystemLog(QStringLiteral("Marca de uso do cheque-troco ") + QString::number(l.auxiliar) +
                                QStringLiteral(" não gravada (") + QString::number(r) + ')');
    }
    if (linhas_.size() > 1)
        GravarNCANCCF(cupom_.chave,
                      QStringLiteral("Cancelamento NÃO permitido devido ao relacionamento de troco no cupom fiscal!"));
    return Gravacao::Gravado;
}
