#include "cash/movimentos/coleta.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/config_caixa.h"
#include "cash/movimentos/correcao_sangria.h"
#include "cash/movimentos/sangrias.h"
#include "cash/servicos_caixa.h"
#include "cash/turnos.h"
#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/impressoras_relatorio.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"

namespace {

// A statement links at most this many withdrawals.
constexpr int GrupoColeta = 101;

QString nomeFuncionarioColeta(int32_t codigoPemu) {
    FuncionarioCaixa f;
    if (cadastrosCaixa().funcionarioPorCodigoPemu(codigoPemu, f)) return f.Nome;
    return Utf8("(*FUNCIONÁRIO NÃO IDENTIFICADO*)");
}

QString textoTotalColeta(int n, bool conferidas) {
    if (conferidas) return QString::number(n) + (n == 1 ? QStringLiteral(" sangria totalizando R$") : QStringLiteral(" sangrias totalizando R$"));
    return QString::number(n) + (n == 1 ? Utf8(" sangria não selecionada totalizando R$") : Utf8(" sangrias não selecionadas totalizando R$"));
}

// Text cut and continued on lines of the width after a label of ten characters.
void anexeContinuadoColeta(QStringList& l, const QString& rotulo, const QString& texto, int largura) {
    const int parte = largura - 10;
    l << AlinheTextoEsquerda(rotulo + texto.left(parte), largura);
    for (int i = parte; i < texto.size(); i += parte)
        l << AlinheTextoEsquerda(QString(10, u' ') + texto.mid(i, parte).trimmed(), largura);
}

}  // namespace

OpcoesColeta LeiaOpcoesColeta() {
    OpcoesColeta o;
    const QStringList l = CarregueArquivoOpcoes(QStringLiteral("WC6169048.PEMU")).linhas;
    if (l.isEmpty()) return o;
    const auto chave = [&](const char* nome) { return ReturnRestoItemPrefixo(l, QString::fromLatin1(nome) + '='); };
    o.ativo = chave("ATIVO").trimmed() == QLatin1String("T");
    o.senhaOperacao = DesembaralheTexto(chave("SENHA_OPERACAO").trimmed(), ConstantesVerificacao::ChaveCodigoOpcoes).toUpper();
    o.fielObrigatorio = chave("PREENCHIMENTO_OBRIGATORIO_FIEL").startsWith(u'T', Qt::CaseInsensitive);
    o.placaObrigatoria = chave("PREENCHIMENTO_OBRIGATORIO_PLACA").startsWith(u'T', Qt::CaseInsensitive);
    o.guiaObrigatoria = chave("PREENCHIMENTO_OBRIGATORIO_GUIATRANSPORTE").startsWith(u'T', Qt::CaseInsensitive);
    o.chaveCorrecao = ChaveCorrecaoSangria(chave("CHAVE_CORRECAO"));
    const QString prefixo = QStringLiteral("EMPRESA_COLETA_PDV=");
    for (const QString& linha : l) {
        if (!linha.startsWith(prefixo, Qt::CaseInsensitive)) continue;
        const QString resto = linha.mid(prefixo.size());
        const int fe = int(resto.indexOf(DelimitadorCampos));
        if (fe < 0) continue;
        bool ok = false;
        const int32_t codigo = resto.mid(fe + 1).trimmed().toInt(&ok);
        if (ok && codigo > 0) o.empresas.append({resto.left(fe).trimmed(), codigo});
    }
    return o;
}

bool LeiaSangriasPendentes(QList<SangriaPendente>& lista) {
    lista.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT INDEXFIELD, DATA_HORA, CODPEMU_RESPONSAVEL, CODPEMU_FORMAPG, VALOR FROM SANGRIA_MAIN "
                             "WHERE (COD_RECOLHIMENTO<=0) ORDER BY INDEXFIELD ASC"));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        SangriaPendente s;
        s.numero = q->campo(QStringLiteral("INDEXFIELD")).inteiro64();
        s.dataHora = q->campo(QStringLiteral("DATA_HORA")).valor();
        s.responsavel = int32_t(q->campo(QStringLiteral("CODPEMU_RESPONSAVEL")).inteiro64());
        s.forma = int32_t(q->campo(QStringLiteral("CODPEMU_FORMAPG")).inteiro64());
        s.valor = q->campo(QStringLiteral("VALOR")).valor();
        lista << s;
    }
    return true;
}

int64_t GraveColeta(const DadosColeta& d, const QList<int64_t>& numeros, Valor total) {
    frmMain().MostrarStatus(Utf8("Registrando informações, aguarde..."));
    ConsultaCaixa q;
    const auto falhe = [&](const QString& mensagem) -> int64_t {
        if (q.transacao) q.transacao->desfaca();
        frmMain().MostrarStatus({});
        if (q.consulta) frmMain().BDLog(mensagem + u' ' + q.erro(), false);
        MostreErro(mensagem);
        return 0;
    };
    if (!q.crie() || !q.transacao->inicie())
        return falhe(Utf8("(Sangria_Coleta) Erro SQL na inclusão de novo registro na tabela de COLETAS!"));
    const int32_t gerador = BD().FB_ProximoGenID(*q, QStringLiteral("COLETA_SANGRIA_MAIN_G1"));
    if (gerador <= 0 || gerador > 999999)
        return falhe(Utf8("(Sangria_Coleta) Erro SQL na inclusão de novo registro na tabela de COLETAS!"));
    const int64_t numero = int64_t(IdRetaguarda()) * 1000000 + gerador;
    q.prepare(QStringLiteral("INSERT INTO COLETA_SANGRIA_MAIN (INDEXFIELD, COD_CAIXA, DATA_HORA, CODPEMU_RESPONSAVEL, "
                             "CODPEMU_EMPRESA, FIEL, PLACA, GUIA_TRANSPORTE, OBSERVACAO, VALOR_TOTAL, NOME_EMPRESA, "
                             "NOME_RESPONSAVEL) VALUES (:INDEXFIELD, :COD_CAIXA, :DATA_HORA, :CODPEMU_RESPONSAVEL, "
                             ":CODPEMU_EMPRESA, :FIEL, :PLACA, :GUIA_TRANSPORTE, :OBSERVACAO, :VALOR_TOTAL, :NOME_EMPRESA, "
                             ":NOME_RESPONSAVEL)"),
              {{"INDEXFIELD", numero},
               {"COD_CAIXA", d.turno},
               {"DATA_HORA", ReturnSegundosAgora()},
               {"CODPEMU_RESPONSAVEL", d.responsavel},
               {"CODPEMU_EMPRESA", d.empresa.codigo},
               {"FIEL", d.fiel.trimmed().left(50)},
               {"PLACA", d.placa.trimmed().isEmpty() ? QStringLiteral("-") : d.placa.trimmed().left(8)},
               {"GUIA_TRANSPORTE", d.guia.trimmed().left(30)},
               {"OBSERVACAO", d.observacao.trimmed().left(100)},
               {"VALOR_TOTAL", total},
               {"NOME_EMPRESA", d.empresa.nome.trimmed().left(50)},
               {"NOME_RESPONSAVEL", d.nomeResponsavel.left(30)}});
    if (!q->execute()) return falhe(Utf8("(Sangria_Coleta) Erro SQL na inclusão de novo registro na tabela de COLETAS!"));
    // Only a withdrawal still pending is taken, and every one listed must be: a withdrawal that
    // another till's collection took meanwhile undoes this collection whole.
    for (int i = 0; i < numeros.size(); i += GrupoColeta) {
        const QList<int64_t> grupo = numeros.mid(i, GrupoColeta);
        QStringList lista;
        for (int64_t n : grupo) lista << QString::number(n);
        q.prepare(QStringLiteral("UPDATE SANGRIA_MAIN SET COD_RECOLHIMENTO=:COLETA WHERE INDEXFIELD IN (") +
                      lista.join(u',') + QStringLiteral(") AND COD_RECOLHIMENTO<=0"),
                  {{"COLETA", numero}});
        if (!q->execute() || q->linhasAfetadas() != grupo.size())
            return falhe(Utf8("(Sangria_Coleta) Erro SQL na baixa dos registros de sangrias depositadas na tabela de "
                              "SANGRIAS!"));
    }
    if (!q.transacao->confirme()) return falhe(Utf8("(Sangria_Coleta) Erro SQL/Commit ao concretizar transação!"));
    frmMain().MostrarStatus({});
    return numero;
}

QStringList LinhasRelatorioColeta(int64_t numero, int w) {
    QStringList l;
    ConsultaCaixa q;
    const QString erro = Utf8("Erro ao retornar informações da coleta código ") + QString::number(numero);
    if (!q.crie()) return MostreErro(erro), l;
    q.prepare(QStringLiteral("SELECT * FROM COLETA_SANGRIA_MAIN WHERE INDEXFIELD=:I"), {{"I", numero}});
    if (!BD().FB_OpenQuery(*q) || q->eof()) return MostreErro(erro), l;
    const auto texto = [&](const char* c) { return q->campo(QString::fromLatin1(c)).texto().trimmed(); };
    QString data, hora;
    SegundosToDataHoraTextos(q->campo(QStringLiteral("DATA_HORA")).valor(), data, hora);
    l << CentralizeTexto(QStringLiteral("COLETA DE VALORES NÚMERO ") + FormateNumeroSangria(numero), w) << QString();
    l << AlinheTextoEsquerda(QStringLiteral("DATA        : ") + data, w - 15) + AlinheTextoDireita(QStringLiteral("HORA : ") + hora, 15);
    l << AlinheTextoEsquerda((QStringLiteral("RESPONSAVEL : ") +
                              nomeFuncionarioColeta(int32_t(q->campo(QStringLiteral("CODPEMU_RESPONSAVEL")).inteiro64())))
                                 .left(59),
                             w);
    l << ReplicateTexto(QStringLiteral("-"), w);
    l << AlinheTextoEsquerda(QStringLiteral("EMPRESA : ") + UpperCaseSemAcentos(texto("NOME_EMPRESA")).left(50), w);
    const QString fiel = UpperCaseSemAcentos(texto("FIEL")).left(50), guia = UpperCaseSemAcentos(texto("GUIA_TRANSPORTE")).left(30);
    const QString placa = texto("PLACA"), obs = UpperCaseSemAcentos(texto("OBSERVACAO")).left(100);
    if (!fiel.isEmpty()) anexeContinuadoColeta(l, QStringLiteral("FIEL    : "), fiel, w);
    if (!guia.isEmpty()) l << AlinheTextoEsquerda(QStringLiteral("N. GUIA : ") + guia, w);
    if (placa != QLatin1String("-") && !placa.isEmpty()) l << AlinheTextoEsquerda(QStringLiteral("PLACA   : ") + placa, w);
    if (!obs.isEmpty()) anexeContinuadoColeta(l, QStringLiteral("OBS.    : "), obs, w);
    l << ReplicateTexto(QStringLiteral("="), w) << QString();
    q.prepare(QStringLiteral("SELECT * FROM SANGRIA_MAIN WHERE COD_RECOLHIMENTO=:C ORDER BY COD_CAIXA, DATA_HORA"), {{"C", numero}});
    if (!BD().FB_OpenQuery(*q)) return MostreErro(erro), QStringList();
    int64_t turnoGrupo = -1;
    int quantidade = 0, quantidadeGrupo = 0;
    Valor total, totalGrupo;
    const auto fecheGrupo = [&] {
        if (turnoGrupo < 0) return;
        l << ReplicateTexto(QStringLiteral("-"), w)
          << AlinheTextoDireita(quantidadeGrupo == 1 ? QStringLiteral("1 SANGRIA NO VALOR DE R$ ") + ValorToTexto(totalGrupo)
                                                     : QString::number(quantidadeGrupo) + QStringLiteral(" SANGRIAS TOTALIZANDO R$ ") +
                                                           ValorToTexto(totalGrupo),
                                w)
          << QString() << QString();
    };
    for (; !q->eof(); q->proximo()) {
        const int32_t turno = int32_t(q->campo(QStringLiteral("COD_CAIXA")).inteiro64());
        if (turno != turnoGrupo) {
            fecheGrupo();
            turnoGrupo = turno;
            quantidadeGrupo = 0;
            totalGrupo = Valor();
            RegCaixaTotal t;
            RegCaixa c;
            QString descricao, responsavel = Utf8("(*FUNCIONÁRIO NÃO IDENTIFICADO*)"), abertura;
            if (LeiaCaixaTotal(turno, t)) {
                abertura = t.leia<"DATA_ABERTURA">();
                descricao = LeiaRegCaixa(t.leia<"CAIXA">(), c)
                                ? c.leia<"DESCRICAO">().trimmed()
                                : QStringLiteral("TURNO COD. ") + QString::number(t.leia<"CAIXA">()) + QStringLiteral(" NAO LOCALIZADO");
                FuncionarioCaixa f;
                if (cadastrosCaixa().funcionarioPorIndice(t.leia<"RESPONSAVEL">(), f)) responsavel = f.Nome;
            }
            const QString cabeca = (descricao.left(40) + QStringLiteral(" - ") + abertura + QStringLiteral(" (") + responsavel).left(100);
            l << CentralizeTexto(UpperCaseSemAcentos(cabeca + u')'), w) << QString()
              << AlinheTextoEsquerda(QStringLiteral("DATA"), 8) + u' ' + AlinheTextoEsquerda(QStringLiteral("HORA"), 5) + u' ' +
                     AlinheTextoEsquerda(QStringLiteral("CODIGO"), 10) + u' ' + AlinheTextoEsquerda(QStringLiteral("OPERADOR"), 13) +
                     u' ' + AlinheTextoDireita(QStringLiteral("VALOR R$"), 8)
              << ReplicateTexto(QStringLiteral("-"), w);
        }
        QString d, h;
        SegundosToDataHoraTextos(q->campo(QStringLiteral("DATA_HORA")).valor(), d, h);
        const Valor v = q->campo(QStringLiteral("VALOR")).valor();
        l << AlinheTextoEsquerda(d.left(6) + d.right(2), 8) + u' ' + AlinheTextoEsquerda(h.left(5), 5) + u' ' +
                 AlinheTextoEsquerda(QString::number(q->campo(QStringLiteral("INDEXFIELD")).inteiro64()), 10) + u' ' +
                 AlinheTextoEsquerda(UpperCaseSemAcentos(nomeFuncionarioColeta(
                                         int32_t(q->campo(QStringLiteral("CODPEMU_RESPONSAVEL")).inteiro64()))),
                                     13) +
                 u' ' + AlinheTextoDireita(ValorToTexto(v), 8);
        ++quantidade, ++quantidadeGrupo;
        total += v, totalGrupo += v;
    }
    fecheGrupo();
    l << ReplicateTexto(QStringLiteral("="), w)
      << AlinheTextoDireita(QStringLiteral("TOTAL GERAL: ") + QString::number(quantidade) + QStringLiteral(" SANGRIA(S) R$ ") +
                                ValorToTexto(total),
                            w)
      << QString() << QString() << CentralizeTexto(ReplicateTexto(QStringLiteral("-"), w - 6), w)
      << CentralizeTexto(QStringLiteral("ASSINATURA DO FIEL"), w) << QString();
    return l;
}

bool LeiaUltimasColetas(QList<ColetaRegistrada>& lista, int quantidade) {
    lista.clear();
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT FIRST %1 INDEXFIELD, NOME_EMPRESA, DATA_HORA, VALOR_TOTAL, NOME_RESPONSAVEL FROM "
                             "COLETA_SANGRIA_MAIN ORDER BY INDEXFIELD DESC")
                  .arg(quantidade));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo())
        lista.prepend({q->campo(QStringLiteral("INDEXFIELD")).inteiro64(), q->campo(QStringLiteral("DATA_HORA")).valor(),
                       q->campo(QStringLiteral("VALOR_TOTAL")).valor(), q->campo(QStringLiteral("NOME_RESPONSAVEL")).texto(),
                       q->campo(QStringLiteral("NOME_EMPRESA")).texto()});
    return true;
}

void ImprimaRelatorioColeta(int64_t numero, bool visualizar) {
    if (numero <= 0) return MostreInformacao(Utf8("Selecione uma coleta listada para visualizar seus detalhes."));
    const EstadoMain& e = frmMain();
    const int largura = e.ColunasECF > 0 ? e.ColunasECF : 40;
    const QStringList linhas = LinhasRelatorioColeta(numero, largura);
    if (linhas.isEmpty()) return;
    ImpressoraFiscalRelatorios* impressora = impressoraFiscalRelatorios();
    if (visualizar || e.PortaECF <= 0 || e.ModoConsulta || !impressora) {
        TfrmShowMemo_ECF::MostreRelatorioLista(linhas, QStringLiteral("COLETA_%1.TXT").arg(numero),
                                               QStringLiteral("Coleta de valores"), false);
        return;
    }
    frmMain().MostrarStatus(Utf8("Imprimindo relatório de coleta, aguarde..."));
    impressora->ImprimaRelatorioGerencial(linhas, e.PortaECF);
    frmMain().MostrarStatus({});
}

bool TelaColeta::Prepare(int32_t turno) {
    opcoes_ = LeiaOpcoesColeta();
    if (!opcoes_.ativo) {
        MostreErro(Utf8("ATENÇÃO\rOpção de controle de recolhimento das sangrias NÃO está ativada nas configurações do "
                        "software gerencial! Informe-se com o gerente responsável!"));
        resultado_ = 2;
        return false;
    }
    turno_ = turno;
    pagina_ = Pagina::Acesso;
    tentativas_ = 0;
    resultado_ = 0;
    return true;
}

void TelaColeta::definaCodigo(const QString& t) {
    CodVendedor_ = t.toUpper().left(12);
    VendedorNome_.clear();
    indice_ = codigoPemu_ = 0;
}

void TelaColeta::CodVendedorExit() {
    VendedorNome_.clear();
    indice_ = codigoPemu_ = 0;
    int32_t codigo = TextoToInteiro(CodVendedor_.trimmed());
    int32_t indice = codigo > 0 ? cadastrosCaixa().indicePorCodigo(codigo) : 0;
    if (indice <= 0) indice = cadastrosCaixa().escolhaFuncionario(QString());
    FuncionarioCaixa f;
    if (indice <= 0) return CodVendedor_.clear(), mude();
    if (!cadastrosCaixa().funcionarioPorIndice(indice, f)) {
        MostreMensagem(Utf8("Erro ao Ler Informações do Funcionário Digitado!"));
        CodVendedor_.clear();
        return mude();
    }
    if (pagina_ == Pagina::Acesso && configCaixa().CodigoAferidor > 0 && f.Codigo == configCaixa().CodigoAferidor) {
        MostreMensagem(Utf8("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
        CodVendedor_.clear();
        return mude();
    }
    CodVendedor_ = IntToStrZeros(3, f.Codigo);
    VendedorNome_ = f.Nome;
    indice_ = f.Index;
    codigoPemu_ = f.CodigoPemu;
    mude();
}

void TelaColeta::SenhaExit() {
    if (indice_ <= 0 || Senha_.trimmed().isEmpty() || cadastrosCaixa().confiraSenha(indice_, Senha_.trimmed())) return;
    if (++tentativas_ < 3) return MostreMensagem(Utf8("Senha de acesso inválida!"));
    EmitaBipe();
    MostreDialogoMensagem(QString(), Utf8("ACESSO NEGADO!\r\rNúmero máximo de tentativas atingido!"), mtWarning, 0, mrOk, mbOK);
    resultado_ = -1;
    mude();
}

// Both passwords, as F4 of either page asks them.
bool TelaColeta::acessoValido(bool mensagemOperacao) {
    if (opcoes_.senhaOperacao.isEmpty() || SenhaOperacao_ != opcoes_.senhaOperacao) {
        if (mensagemOperacao) MostreErro(Utf8("Senha de autorização para a operação de coleta incorreta!"));
        return false;
    }
    if (indice_ <= 0 || Senha_.trimmed().isEmpty() || !cadastrosCaixa().confiraSenha(indice_, Senha_.trimmed())) {
        MostreMensagem(Utf8("Senha de acesso inválida!"));
        return false;
    }
    return true;
}

void TelaColeta::AcessoGo() {
    if (resultado_ != 0 || pagina_ != Pagina::Acesso || !acessoValido(true)) return;
    frmMain().CaixaLog(turno_, QStringLiteral("OPERADOR(A) \"") + VendedorNome_ +
                                   QStringLiteral("\" ACESSOU A AREA RESTRITA DE COLETA DE VALORES INFORMANDO CORRETAMENTE A "
                                                  "SENHA DESTA OPERACAO."));
    pagina_ = Pagina::Lista;
    mude();
}

bool TelaColeta::NovaColeta() {
    if (resultado_ != 0 || pagina_ != Pagina::Lista) return false;
    Fiel_.clear(), Placa_.clear(), Guia_.clear(), Observacao_.clear();
    empresa_ = 0;
    if (!LeiaSangriasPendentes(pendentes_)) {
        MostreErro(Utf8("Erro SQL/SERVER ao ler informações de coletas de sangrias!"));
        return false;
    }
    if (pendentes_.isEmpty()) {
        MostreInformacao(Utf8("Não existe sangria registrada para a realização da coleta!"));
        return false;
    }
    pagina_ = Pagina::Cadastro;
    mude();
    return true;
}

void TelaColeta::AltereConferida(int linha) {
    if (linha < 0 || linha >= pendentes_.size()) return;
    pendentes_[linha].conferida = !pendentes_[linha].conferida;
    mude();
}

bool TelaColeta::ConfiraNumero(const QString& digitos) {
    if (digitos.size() > 14) return false;
    const int64_t n = ReturnSoDigitos(digitos).toLongLong();
    for (SangriaPendente& s : pendentes_)
        if (s.numero == n) {
            s.conferida = true;
            mude();
            return true;
        }
    return false;
}

QString TelaColeta::TotalConferidas() const {
    int n = 0;
    Valor v;
    for (const SangriaPendente& s : pendentes_)
        if (s.conferida) ++n, v += s.valor;
    return n == 0 ? QStringLiteral("Nenhuma sangria foi selecionada para coleta") : textoTotalColeta(n, true) + u' ' + ValorToTextoMilhar(2, v);
}

QString TelaColeta::TotalNaoConferidas() const {
    int n = 0;
    Valor v;
    for (const SangriaPendente& s : pendentes_)
        if (!s.conferida) ++n, v += s.valor;
    return n == 0 ? QStringLiteral("Todas sangrias selecionadas") : textoTotalColeta(n, false) + u' ' + ValorToTextoMilhar(2, v);
}

void TelaColeta::btnRegistrarClick() {
    if (resultado_ != 0 || pagina_ != Pagina::Cadastro) return;
    if (!acessoValido(true)) return;
    if (empresa_ < 0 || empresa_ >= opcoes_.empresas.size())
        return MostreErro(Utf8("Identifique a empresa que está realizando a coleta dos valores!"));
    if (opcoes_.fielObrigatorio && Fiel_.trimmed().size() < 3)
        return MostreInformacao(Utf8("Informe o FIEL com pelo menos 3 caracteres!"));
    const QString placa = Placa_.trimmed();
    if (opcoes_.placaObrigatoria && (placa.size() < 8 || placa.contains(u' ')))
        return MostreInformacao(Utf8("Informe a placa do veículo!"));
    if (opcoes_.guiaObrigatoria && Guia_.trimmed().isEmpty())
        return MostreInformacao(Utf8("Informe o número da guia de transporte"));
    if (!placa.isEmpty() && placa != QLatin1String("-") && placa.size() <= 5)
        return MostreErro(Utf8("Informe uma placa válida (XXX-9999)."));
    const bool todas = std::all_of(pendentes_.begin(), pendentes_.end(), [](const SangriaPendente& s) { return s.conferida; });
    if (!todas) {
        EmitaBipe();
        if (MostreDialogoMensagem(QString(),
                                  Utf8("A checagem de valores NÃO foi realizada para todos os registos (marcação de OK). "
                                       "Deseja registrar a coleta de todos os registros MESMO sem tê-los conferido?"),
                                  mtWarning, 0, mrNo, mbYes | mbNo) != mrYes)
            return;
    }
    // A collection takes every withdrawal listed.
    for (SangriaPendente& s : pendentes_) s.conferida = true;
    mude();
    if (pendentes_.isEmpty()) return MostreErro(Utf8("Nenhuma sangria foi selecionada!"));
    if (MostreDialogoMensagem(QString(), Utf8("Confirma o recolhimento de ") + TotalConferidas() + u'?', mtWarning, 0, mrNo,
                              mbYes | mbNo) != mrYes)
        return;
    QList<int64_t> numeros;
    Valor total;
    for (const SangriaPendente& s : pendentes_) numeros << s.numero, total += s.valor;
    DadosColeta d{turno_, codigoPemu_, VendedorNome_, opcoes_.empresas[empresa_], Fiel_, Placa_, Guia_, Observacao_};
    numero_ = GraveColeta(d, numeros, total);
    if (numero_ <= 0) return MostreErro(Utf8("Erro ao registrar coleta de valores!"));
    MostreDialogoMensagem(Utf8("Impressão do relatório de coleta"),
                          Utf8("Coleta de valores nº ") + FormateNumeroSangria(numero_) +
                              Utf8(" registrada com sucesso!\r\rATENÇÃO: A impressão do relatório de coleta é OBRIGATÓRIA "
                                   "para comprovação do recolhimento."),
                          mtInformation, 0, mrOk, mbOK);
    ImprimaRelatorioColeta(numero_, false);
    resultado_ = 1;
    mude();
}

void TelaColeta::btnCancelClick() {
    if (correcao_ >= 0) return CanceleCorrecao();
    if (pagina_ == Pagina::Cadastro) {
        pagina_ = Pagina::Lista;
        return mude();
    }
    resultado_ = 2;
    mude();
}

bool TelaColeta::AbraCorrecao(int linha) {
    if (resultado_ != 0 || pagina_ != Pagina::Cadastro) return false;
    if (linha < 0 || linha >= pendentes_.size() || pendentes_[linha].numero <= 0) {
        MostreErro(Utf8("Selecione uma sangria válida!"));
        return false;
    }
    if (!acessoValido(true)) return false;
    // Changing what was taken from the drawer is a withdrawal's right.
    if (!cadastrosCaixa().verifiqueAcesso(9, indice_)) return false;
    correcao_ = linha;
    pedido_ = NovoPedidoCorrecao();
    chaveGeradora_ = ChaveGeradoraCorrecao();
    ValorCorreto_.clear();
    SenhaCorrecao_.clear();
    mude();
    return true;
}

QString TelaColeta::CorrecaoNumero() const {
    return correcao_ < 0 ? QString() : AgrupeDigitos(QString::number(pendentes_[correcao_].numero), 2);
}

QString TelaColeta::CorrecaoValorErrado() const {
    return correcao_ < 0 ? QString() : ValorToTextoMilhar(2, pendentes_[correcao_].valor);
}

QString TelaColeta::CorrecaoPedido() const { return AgrupeDigitos(pedido_, 2); }

void TelaColeta::CorrecaoGo() {
    if (correcao_ < 0 || resultado_ != 0) return;
    const Valor correto = TextoToValor(ValorCorreto_);
    if (correto <= Valor()) return MostreErro(Utf8("Informe um valor válido para a sangria!"));
    SangriaPendente& s = pendentes_[correcao_];
    const QString esperada = CalculeSenhaCorrecao({s.numero, s.valor, correto, pedido_, chaveGeradora_}, opcoes_.chaveCorrecao);
    if (ReturnSoDigitos(SenhaCorrecao_).size() != 20)
        return MostreErro(Utf8("A senha de autorização deve conter 20 dígitos!"));
    if (!SenhaCorrecaoConfere(esperada, SenhaCorrecao_)) {
        pedido_ = NovoPedidoCorrecao();
        SenhaCorrecao_.clear();
        MostreErro(Utf8("ATENÇÃO\r\rSenha de autorização incorreta!\rUm novo código de pedido será gerado! Informe-o ao "
                        "administrador e tente novamente."));
        return mude();
    }
    // The answer served once: whatever follows, the panel closes with its request.
    pedido_.clear();
    SenhaCorrecao_.clear();
    correcao_ = -1;
    if (GraveCorrecaoSangria(turno_, codigoPemu_, correto, s.valor, s.numero)) {
        s.valor = correto;
        MostreInformacao(Utf8("Valor da sangria corrigido com sucesso!"));
    } else {
        MostreInformacao(Utf8("Erro ao corrigir valor da sangria!"));
    }
    mude();
}

void TelaColeta::CanceleCorrecao() {
    correcao_ = -1;
    pedido_.clear();
    SenhaCorrecao_.clear();
    mude();
}
