#include "customers/valefrete/troca_vale_frete.h"

#include "cash/lancamentos.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "customers/valefrete/arquivos_vale_frete.h"
#include "data/records/registros_ordenados.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"

#include <QFile>
#include <QtEndian>

#include <memory>

namespace {

std::function<void(int)>& passoTroca() {
    static std::function<void(int)> passo;
    return passo;
}

QString milTroca(Valor v) { return ValorToTextoMilhar(2, v); }

// The share of a whole, rounded to one decimal.
QString percentualTroca(Valor parte, Valor todo) {
    if (todo.zero()) return QStringLiteral("0,0");
    const __int128 n = __int128(parte.bruto()) * 1000, d = todo.bruto();  // tenths of a percent
    __int128 q = n / d;
    const __int128 r = n % d;
    if (2 * (r < 0 ? -r : r) >= (d < 0 ? -d : d)) q += ((n < 0) != (d < 0)) ? -1 : 1;
    return ValorToTextoMilhar(1, Valor::deBruto(int64_t(q) * 1000));
}

QString embrulheTroca(const QString& campo) { return QChar(0xFE) + campo + QChar(0xFE); }

// Sets DELETED (the byte at offset 4) on every record of the file that deve chooses; false when
// the file is there but could not be changed.
bool marqueExcluidosTroca(const QString& nome, int tamanho, const std::function<bool(const QByteArray&)>& deve) {
    std::unique_ptr<ArquivoRegistros> f = abraArquivoRegistros(nome, tamanho);
    if (!f) return !QFile::exists(nome);
    if (!f->tomeParaMudanca()) return false;
    QByteArray b(tamanho, '\0');
    const int64_t n = f->quantidade();
    bool mudou = false;
    for (int64_t p = 0; p < n; ++p) {
        if (!f->posicione(p) || !f->leia(b.data())) return false;
        if (b[4] != 0 || !deve(b)) continue;
        b[4] = 1;
        if (!f->posicione(p) || !f->grave(b.constData())) return false;
        mudou = true;
    }
    return !mudou || f->sincronize();
}

int32_t chaveTroca(const QByteArray& b, int offset = 0) { return qFromLittleEndian<int32_t>(b.constData() + offset); }

bool lancamentoDoProcesso(int32_t turno, int32_t codigo, bool& existe) {
    QList<RegLancamentoCaixa> lancamentos;
    existe = false;
    // A shift of the record files without an entries file has no entry at all.
    if (turno < PrimeiroCodigoTurnoTabela && !QFile::exists(ArquivoLancamentos())) return true;
    if (!LeiaLancamentosTurno(turno, lancamentos)) return false;
    for (const RegLancamentoCaixa& l : std::as_const(lancamentos))
        if (l.leia<"TIPO">() == TipoLancamento::ValeFrete && l.leia<"CODIGO_TIPO">() == codigo) existe = true;
    return true;
}

void desistaProcesso(const RegValeFrete& cabecalho) {
    const int32_t codigo = cabecalho.chave();
    const auto doProcesso = [codigo](const QByteArray& b) { return chaveTroca(b) == codigo; };
    if (!marqueExcluidosTroca(CaminhoValeFrete(ArquivoDocumentosValeFrete), RegDocumentoValeFrete::Tamanho, doProcesso) ||
        !marqueExcluidosTroca(CaminhoValeFrete(ArquivoTrocosValeFrete), RegTrocoValeFrete::Tamanho, doProcesso) ||
        !marqueExcluidosTroca(CaminhoChequeTroco("W6169124A.USO"), RegUsoChequeTrocoFrete::Tamanho,
                              [codigo](const QByteArray& b) { return chaveTroca(b, 8) == codigo; }))
        return;
    // The header last: until then a recovery that dies is run again.
    std::unique_ptr<ArquivoRegistros> f = abraArquivoRegistros(CaminhoValeFrete(ArquivoValeFrete), RegValeFrete::Tamanho);
    RegValeFrete r;
    if (!f || !f->tomeParaMudanca()) return;
    const int32_t p = BusqueRegistroPorChave(*f, codigo, r);
    if (p < 0 || r.chave() != codigo || r.leia<"DELETED">() != 1) return;
    r.grave<"DELETED">(2);
    if (f->posicione(p) && f->grave(r.dados())) f->sincronize();
}

}  // namespace

void instalePassoTrocaValeFrete(std::function<void(int)> passo) { passoTroca() = std::move(passo); }

void RecupereTrocasValeFrete() {
    QList<RegValeFrete> inacabados;
    {
        std::unique_ptr<ArquivoRegistros> f =
            abraArquivoRegistros(CaminhoValeFrete(ArquivoValeFrete), RegValeFrete::Tamanho, ModoAbertura::Leitura);
        if (!f) return;
        // From the end, over the last month: a registration left half-way is the last one its
        // till made, and the file only grows.
        const int32_t limite = SubtraiaDiasDiaSerial(ReturnDiaSerialHoje(), 31);
        RegValeFrete r;
        for (int64_t p = f->quantidade() - 1; p >= 0; --p) {
            if (!f->posicione(p) || !f->leia(r.dados()) || r.leia<"DATA">() < limite) break;
            if (r.leia<"DELETED">() == 1) inacabados << r;
        }
    }
    for (const RegValeFrete& r : std::as_const(inacabados)) {
        bool lancado = false;
        if (!lancamentoDoProcesso(r.leia<"CODIGO_CAIXA">(), r.chave(), lancado)) continue;
        if (lancado) FinalizeProcesso(r.chave());
        else desistaProcesso(r);
    }
}

TrocaValeFrete::TrocaValeFrete(int32_t codCaixa) : codCaixa_(codCaixa) {
    formaValeFrete_ = ReturnFormaValeFrete(descricaoFormaValeFrete_);
    LimpeProcesso();
}

void TrocaValeFrete::LimpeProcesso() {
    codCupom_ = codVendedor_ = 0;
    vendedorNome_.clear();
    cliente_ = QString::fromUtf8("(não identificado)");
    placa_.clear();
    consumo_ = valeFreteCupom_ = totalVales_ = troco_ = Valor();
    vales_.clear();
    ReinicieTroco();
}

TrocaValeFrete::Cupom TrocaValeFrete::CarregueCupom(int32_t numero) {
    codCupom_ = 0;
    valeFreteCupom_ = Valor();
    if (numero <= 0) return Cupom::NaoEncontrado;
    const int32_t hoje = ReturnDiaSerialHoje();
    RegCupom cupom;
    if (!ReturnCupom_ByNumeroIdCopia(cupom, hoje, frmMain().NumeroPDV, numero) &&
        !ReturnCupom_ByNumeroIdCopia(cupom, SubtraiaDiasDiaSerial(hoje, 1), frmMain().NumeroPDV, numero))
        return Cupom::NaoEncontrado;
    return aceiteCupom(cupom) ? Cupom::Aceito : Cupom::Recusado;
}

bool TrocaValeFrete::aceiteCupom(const RegCupom& cupom) {
    const QString numero = QString::number(cupom.leia<"NUMERO_COO">());
    const int32_t processo = ReturnValeFrete_ByCupom(cupom.chave());
    const auto recuse = [](const QString& mensagem) {
        EmitaBipe();
        MostreInformacao(mensagem);
        return false;
    };
    if (processo > 0)
        return recuse(QString::fromUtf8("Cupom fiscal JÁ utilizado no processo de troca de vales-frete Nº ") +
                      QString::number(processo) + QString::fromUtf8("!\rUtilização NÃO permitida!"));
    if (formaValeFrete_ < 0 || cupom.leia<"FORMAPG_COD">(0) != formaValeFrete_)
        return recuse(QString::fromUtf8("ATENÇÃO\r\rForma de pagamento \"") + descricaoFormaValeFrete_.trimmed() +
                      QString::fromUtf8("\" NÃO utilizada no fechamento do cupom fiscal!\rTroca de vale-frete vinculada ao cupom ") +
                      numero + QString::fromUtf8(" NÃO permitida!"));
    if (cupom.leia<"CANCELADO">())
        return recuse(QString::fromUtf8("Cupom fiscal cancelado! Troca de vales-frete NÃO permitida!"));
    if (cupom.leia<"COD_CAIXA">() != codCaixa_)
        return recuse(QString::fromUtf8("ATENÇÃO\r\rEste cupom fiscal NÃO foi emitido no caixa selecionado!\rTroca de "
                                        "vale-frete vinculada ao cupom ") +
                      numero + QString::fromUtf8(" NÃO permitida!"));
    codCupom_ = cupom.chave();
    RegFuncionario f;
    if (cupom.leia<"VENDEDOR_COD">() > 0 && ReturnFuncionario_ByIndex(f, cupom.leia<"VENDEDOR_COD">())) {
        codVendedor_ = f.chave();
        vendedorNome_ = f.leia<"NOME">().trimmed();
    }
    consumo_ = cupom.leia<"TOTAL">();
    cliente_ = cupom.leia<"CLIENTE_NOME">().trimmed();
    if (cliente_.isEmpty()) cliente_ = QString::fromUtf8("(não identificado)");
    placa_ = cupom.leia<"PLACA">().trimmed();
    valeFreteCupom_ = Valor();
    for (int i = 0; i < 4; ++i)
        if (cupom.leia<"FORMAPG_COD">(i) == formaValeFrete_) valeFreteCupom_ += cupom.leia<"VALOR">(i);
    RecalculeTotais();
    return true;
}

bool TrocaValeFrete::definaFuncionario(int32_t codigo) {
    codVendedor_ = 0;
    vendedorNome_.clear();
    const int32_t indice = codigo > 0 ? ReturnIndexFuncionario_ByCodigo(codigo) : 0;
    if (indice <= 0) return false;
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreInformacao(QString::fromUtf8("Erro ao Ler Informações do Funcionário Digitado!"));
        return false;
    }
    codVendedor_ = indice;
    vendedorNome_ = f.leia<"NOME">().trimmed();
    return true;
}

bool TrocaValeFrete::podeInserir() const {
    if (cod_ > 0) return false;
    if (consumo_ > Valor() && troco_ > Valor()) {
        MostreInformacao(QString::fromUtf8(
            "Relacionamento de outros vales-frete não permitidos pois o valor de consumo já foi atingido!"));
        return false;
    }
    if (consumo_ <= Valor() && totalVales_ > Valor()) {
        MostreInformacao(QString::fromUtf8("Troca de vales-frete SEM CONSUMO limitada a UM DOCUMENTO por processo!"));
        return false;
    }
    return true;
}

bool TrocaValeFrete::RegistreValeFrete(const Vale& vale, int linhaEdicao) {
    if (cod_ > 0) return false;
    if (vale.empresa <= 0) {
        MostreInformacao(QString::fromUtf8("Informe a empresa emissora do vale-frete!"));
        return false;
    }
    if (vale.numero <= 0) {
        MostreInformacao(QString::fromUtf8("Informe o número do vale-frete!"));
        return false;
    }
    if (vale.emissao <= 0) {
        MostreInformacao(QString::fromUtf8("Informe a data de emissão do vale-frete!"));
        return false;
    }
    for (int i = 0; i < vales_.size(); ++i) {
        const Vale& v = vales_[i];
        if (i == linhaEdicao || v.numero != vale.numero || v.tipo != vale.tipo || v.empresa != vale.empresa) continue;
        MostreInformacao(vale.tipo.left(1).toUpper() + vale.tipo.mid(1).toLower() + QStringLiteral(" relacionado anteriormente!"));
        return false;
    }
    if (vale.valor <= Valor()) {
        MostreInformacao(QStringLiteral("Informe o valor do ") + vale.tipo.toLower() + u'!');
        return false;
    }
    if (valeFreteCupom_ > Valor()) {
        Valor limite = valeFreteCupom_ - totalVales_;
        if (linhaEdicao >= 0 && linhaEdicao < vales_.size()) limite += vales_[linhaEdicao].valor;
        if (vale.valor > limite) {
            MostreInformacao(QString::fromUtf8("Valor relacionado superior ao valor em vale-frete declarado no cupom fiscal (R$ ") +
                             milTroca(valeFreteCupom_) + QString::fromUtf8(").\rValor máximo para relacionamento : R$ ") +
                             ValorToTexto(limite) + u'.');
            return false;
        }
    }
    if (linhaEdicao >= 0 && linhaEdicao < vales_.size()) vales_[linhaEdicao] = vale;
    else vales_ << vale;
    RecalculeTotais();
    ReinicieTroco();
    return true;
}

void TrocaValeFrete::ExcluaValeFrete(int linha) {
    if (cod_ > 0 || linha < 0 || linha >= vales_.size()) return;
    vales_.removeAt(linha);
    RecalculeTotais();
}

void TrocaValeFrete::RecalculeTotais() {
    if (trocos_.isEmpty()) trocos_ << LinhaTroco{};
    Valor corrido;
    for (Vale& v : vales_) {
        if (consumo_ > Valor()) {
            v.consumo.clear();
            if (v.valor > Valor()) {
                const Valor resto = consumo_ - corrido;
                if (v.valor < resto) v.consumo = milTroca(v.valor) + QStringLiteral(" (100%)");
                else v.consumo = milTroca(resto) + QStringLiteral(" (") + percentualTroca(resto, v.valor) + QStringLiteral("%)");
            }
        }
        corrido += v.valor;
    }
    totalVales_ = corrido;
    troco_ = totalVales_ > consumo_ ? totalVales_ - consumo_ : Valor();
    const Valor dinheiro = troco_ - TotalOutrosTrocos();
    if (dinheiro < Valor()) ReinicieTroco();
    else trocos_[0].valor = dinheiro;
}

void TrocaValeFrete::ReinicieTroco() {
    trocos_.clear();
    LinhaTroco dinheiro;
    dinheiro.valor = troco_;
    trocos_ << dinheiro;
}

Valor TrocaValeFrete::TotalOutrosTrocos() const {
    Valor total;
    for (const LinhaTroco& t : trocos_)
        if (t.tipo > Dinheiro) total += t.valor;
    return total;
}

bool TrocaValeFrete::ChequeTrocoJaRelacionado(int32_t cheque) const {
    for (int i = 1; i < trocos_.size(); ++i)
        if (trocos_[i].tipo == ChequeTroco && trocos_[i].cheque == cheque) return true;
    return false;
}

bool TrocaValeFrete::NovoTroco() const {
    if (cod_ > 0) return false;
    if (trocos_.value(0).valor <= Valor()) {
        MostreInformacao(QString::fromUtf8("Não há saldo de troco para ser relacionado!"));
        return false;
    }
    return true;
}

QString TrocaValeFrete::DepositoProposto() { return AdieFimDeSemana(SomeDiasData(ReturnDataAtual(), 1)); }

bool TrocaValeFrete::RegistreChequeTroco(int32_t cheque, const QString& numeroDigitado, Valor valor, const QString& deposito) {
    if (cod_ > 0) return false;
    QString erro;
    if (cheque <= 0) erro = QString::fromUtf8("Informe um cheque-troco válido!");
    else if (ChequeTrocoJaRelacionado(cheque)) erro = QString::fromUtf8("Este cheque-troco já foi relacionado anteriormente!");
    else if (valor <= Valor()) erro = QString::fromUtf8("Entre com o valor do cheque-troco a ser emitido!");
    else if (!DataValida(deposito)) erro = QString::fromUtf8("Entre com a data para depósito do cheque-troco!");
    else if (DataToDiaSerial(deposito) < ReturnDiaSerialHoje())
        erro = QString::fromUtf8("Data de depósito do cheque-troco inferior à data atual!");
    else if (valor > trocos_.value(0).valor)
        erro = QString::fromUtf8("Valor do cheque-troco superior ao saldo de troco à relacionar!");
    if (!erro.isEmpty()) {
        MostreInformacao(erro);
        return false;
    }
    LinhaTroco t;
    t.tipo = ChequeTroco;
    t.informacao = QString::fromUtf8("CHEQUE Nº ") + numeroDigitado + QStringLiteral(" - BOM PARA ") + deposito;
    t.valor = valor;
    t.cheque = cheque;
    t.deposito = DataToDiaSerial(deposito);
    trocos_ << t;
    RecalculeTotais();
    return true;
}

void TrocaValeFrete::ExcluaTroco(int linha) {
    if (cod_ > 0 || linha < 1 || linha >= trocos_.size()) return;
    trocos_.removeAt(linha);
    RecalculeTotais();
}

bool TrocaValeFrete::ValideProcesso() const {
    if (codVendedor_ <= 0) {
        MostreInformacao(QString::fromUtf8("Entre com a identificação do funcionário responsável por esta troca de VALE-FRETE!"));
        return false;
    }
    if (totalVales_ <= Valor()) {
        MostreInformacao(QString::fromUtf8("Nenhum vale-frete foi relacionado!"));
        return false;
    }
    return true;
}

int32_t TrocaValeFrete::Registre() {
    if (cod_ > 0 || !ValideProcesso()) return 0;
    EmitaBipe();
    if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"), QString::fromUtf8("Confirma as informações relacionadas para troca do vale-frete?"),
                              mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
        return 0;
    const int32_t codigo = SalveProcesso();
    if (codigo < 1) {
        MostreInformacao(QString::fromUtf8("Erro ao salvar informações do processo em disco!"));
        return 0;
    }
    cod_ = codigo;
    MostreInformacao(QString::fromUtf8("Informações armazenadas com sucesso!"));
    return codigo;
}

int32_t TrocaValeFrete::SalveProcesso() {
    chequesAPreencher_.clear();
    EstadoMain& e = frmMain();
    e.ProcessandoAbrir(QString::fromUtf8("Registrando informações da troca de vale-frete, aguarde..."));
    struct FecheTroca {
        ~FecheTroca() { frmMain().ProcessandoFechar(); }
    } fecheJanela;
    // The sale's change marks its cheques under its own lock: taken too, so that a cheque is
    // checked free and marked in one hold whichever side gives it.
    TravaArquivoControle travaVale(QString::fromLatin1(TravaValeFrete)), travaCheque(QString::fromLatin1(TravaChequeTrocoValeFrete)),
        travaVenda(QString::fromLatin1(TravaUsoChequesVenda));
    if (!travaVale || !travaCheque || !travaVenda) {
        MostreInformacao(QString::fromUtf8("Acesso ao arquivo de vales-frete NÃO permitido! Tente novamente."));
        return 0;
    }
    auto passo = [n = 0]() mutable {
        if (passoTroca()) passoTroca()(++n);
    };
    // A registration a dead till left half-written is settled first; then what was checked
    // when chosen is checked again, now that no other till can take it meanwhile.
    RecupereTrocasValeFrete();
    if (codCupom_ > 0) {
        const int32_t processo = ReturnValeFrete_ByCupom(codCupom_);
        if (processo > 0) {
            MostreInformacao(QString::fromUtf8("Cupom fiscal JÁ utilizado no processo de troca de vales-frete Nº ") +
                             QString::number(processo) + QString::fromUtf8("!\rUtilização NÃO permitida!"));
            return 0;
        }
    }
    for (const LinhaTroco& t : std::as_const(trocos_))
        if (t.tipo == ChequeTroco && (ChequeTrocoUsadoValeFrete(t.cheque) || ChequeTrocoUsadoVenda(t.cheque))) {
            MostreInformacao(QString::fromUtf8("Cheque-troco utilizado anteriormente em outro vale-frete!"));
            return 0;
        }
    const QString contato = QString::fromUtf8("\rEntre em contato com a Pemu Sistemas para maiores informações!");
    RegValeFrete cabecalho;
    cabecalho.grave<"DELETED">(1);
    cabecalho.grave<"CODIGO_CAIXA">(codCaixa_);
    cabecalho.grave<"DATA">(ReturnDiaSerialHoje());
    cabecalho.grave<"FUNCIONARIO">(codVendedor_);
    cabecalho.grave<"CUPOM">(codCupom_);
    cabecalho.grave<"VALOR_VALEFRETE">(totalVales_);
    cabecalho.grave<"VALOR_CONSUMO">(consumo_);
    cabecalho.grave<"NUMERO_PDV">(e.NumeroPDV);
    cabecalho.grave<"VALOR_TROCO">(trocos_.value(0).valor);
    const int32_t codigo = ProximoCodigoValeFrete();
    if (codigo <= 0) {
        MostreInformacao(QString::fromUtf8("Erro ao atribuir novo código de banco de dados ao registro de vale-frete!"));
        return 0;
    }
    cabecalho.grave<"INDEXFIELD">(codigo);
    passo();
    if (VALEFRETE_SAVEMainArq(cabecalho) != ResultadoGravacao::Ok) {
        MostreInformacao(QString::fromUtf8("Erro em disco ao salvar registro de vale-frete (VALEFRETE_SAVEMainArq).") + contato);
        return 0;
    }
    e.ProcessandoProgresso(33);
    for (int i = 0; i < vales_.size(); ++i) {
        const Vale& v = vales_[i];
        if (v.empresa <= 0) continue;
        RegDocumentoValeFrete d;
        d.grave<"INDEXFIELD">(codigo);
        d.grave<"TIPO">(int16_t(v.tipo == QLatin1String("FRETE") ? 0 : 1));
        d.grave<"EMPRESA">(v.empresa);
        d.grave<"NUMERO">(v.numero);
        d.grave<"EMISSAO">(v.emissao);
        d.grave<"CODIGO_CONTROLE">(v.controle.left(15));
        d.grave<"VALOR">(v.valor);
        d.grave<"TROCO">(i == vales_.size() - 1 ? troco_ : Valor());
        d.grave<"CALCULO">(v.calculo);
        passo();
        if (VALEFRETE_SAVEDOCUMENTOS(d) != ResultadoGravacao::Ok) {
            MostreInformacao(QString::fromUtf8("Erro em disco ao salvar registro de documentos do vale-frete (VALEFRETE_SAVEDOCUMENTOS).") + contato);
            return 0;
        }
    }
    e.ProcessandoProgresso(66);
    for (const LinhaTroco& t : std::as_const(trocos_)) {
        if (t.tipo <= 0 || t.valor <= Valor()) continue;
        RegTrocoValeFrete r;
        r.grave<"INDEXFIELD">(codigo);
        r.grave<"TIPO">(t.tipo);
        r.grave<"CHEQUE_TROCO">(t.cheque);
        r.grave<"DEPOSITO">(t.deposito);
        r.grave<"VALOR">(t.valor);
        if (t.tipo == ChequeTroco) {
            RegChequeTroco cheque;
            if (!LeiaChequeTroco(t.cheque, cheque)) {
                MostreInformacao(QString::fromUtf8("Erro em disco ao abrir informações do cheque-troco BD ") + QString::number(t.cheque) +
                                 QString::fromUtf8(" utilizado no vale-frete.") + contato);
                return 0;
            }
            RegUsoChequeTrocoFrete uso;
            uso.grave<"INDEXFIELD_CHEQUE">(t.cheque);
            uso.grave<"PROCESSO">(codigo);
            uso.grave<"VALOR">(t.valor);
            passo();
            if (SAVE_CHEQUESTROCOUTILIZADOS(uso) != ResultadoGravacao::Ok) {
                MostreInformacao(QString::fromUtf8("Erro em disco ao salvar registro de cheque-troco utilizado no vale-frete "
                                                   "(SAVE_CHEQUESTROCOUTILIZADOS).") + contato);
                return 0;
            }
            r.grave<"NUMERO_CHEQUE">(cheque.leia<"NUMERO_CHEQUE">());
            r.grave<"NOMEBANCO">(cheque.leia<"NOMEBANCO">().left(25));
            if (cheque.leia<"VALOR">() <= Valor())
                chequesAPreencher_ << embrulheTroca(QString::number(t.cheque)) + embrulheTroca(QString::number(cheque.leia<"NUMERO_CHEQUE">())) +
                                          embrulheTroca(ValorToTexto(t.valor)) + embrulheTroca(QString::number(cheque.leia<"BANCO">())) +
                                          embrulheTroca(cheque.leia<"NOMEBANCO">()) + embrulheTroca(QString::number(t.deposito));
        }
        passo();
        if (VALEFRETE_SAVETROCO(r) != ResultadoGravacao::Ok) {
            MostreInformacao(QString::fromUtf8("Erro em disco ao salvar registro de troco do vale-frete (VALEFRETE_SAVETROCO).") + contato);
            return 0;
        }
    }
    RegLancamentoCaixa l;
    l.grave<"CODIGO_CAIXA">(codCaixa_);
    l.grave<"TIPO">(TipoLancamento::ValeFrete);
    l.grave<"CODIGO_TIPO">(codigo);
    l.grave<"VALOR">(totalVales_);
    l.grave<"DC">(1);
    RegCaixaTotal turno;
    if (LeiaCaixaTotal(codCaixa_, turno)) l.grave<"OPERADOR">(Valor::deInteiro(turno.leia<"CODIGOPEMU_OPERADOR">()));
    for (int i = 0; i < 4; ++i) l.grave<"FORMAPG">(-1, i);
    passo();
    if (GraveLancamentoCaixa(l) != ResultadoLancamento::Gravado) {
        MostreInformacao(QString::fromUtf8("Erro em disco ao registrar lançamento de vale-frete no caixa!"));
        return 0;
    }
    passo();
    if (!FinalizeProcesso(codigo)) {
        MostreInformacao(QString::fromUtf8("Erro em disco ao finalizar transação de vale-frete.") + contato);
        return 0;
    }
    passo();
    e.ProcessandoProgresso(100);
    return codigo;
}
