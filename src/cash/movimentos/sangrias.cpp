#include "cash/movimentos/sangrias.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/turnos.h"
#include "common/arquivos_opcoes.h"
#include "common/calendario.h"
#include "cash/servicos_caixa.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/opcoes_retaguarda.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_formas_pagamento.h"
#include "data/records/registros_ordenados.h"
#include "registry/formas/formas_pagamento.h"

#include <QFileInfo>

namespace {

const QString NomeSangrias = QStringLiteral("W6169033");

QString nomeFuncionarioSangria(int32_t codigoPemu, const QString& falta) {
    FuncionarioCaixa f;
    if (cadastrosCaixa().funcionarioPorCodigoPemu(codigoPemu, f)) return f.Nome;
    return falta;
}

QString textoFuncionarioAusente(int32_t codigo) {
    return (QStringLiteral("FUNC. COD. ") + QString::number(codigo) + QStringLiteral(" NAO ENCONTRADO")).left(45);
}

QString textoFormaSangria(int32_t codigoPemu) {
    RegFormaPagamento forma;
    if (ReturnFormaPagamento_ByCodigoPemu(codigoPemu, forma)) return forma.leia<"DESCRICAO">();
    return (QStringLiteral("FORMA DE PGTO COD ") + QString::number(codigoPemu) + QStringLiteral(" NAO ENCONTRADA")).left(20);
}

// The lines every receipt of W6169033.DAT shares: register and responsible, operator, form
// and value, the observation in pieces of the width.
QStringList corpoComprovante(const RegSangria& r, int largura) {
    QStringList l;
    RegCaixaTotal turno;
    RegCaixa caixa;
    QString descricao;
    int32_t operadorTurno = 0;
    if (LeiaCaixaTotal(r.leia<"COD_CAIXA">(), turno)) {
        operadorTurno = turno.leia<"CODIGOPEMU_OPERADOR">();
        if (LeiaRegCaixa(turno.leia<"CAIXA">(), caixa)) descricao = caixa.leia<"DESCRICAO">();
    }
    const QString responsavel = nomeFuncionarioSangria(operadorTurno, textoFuncionarioAusente(operadorTurno));
    const int32_t codigo = r.leia<"CODPEMU_FUNCIONARIO">();
    const QString operador = nomeFuncionarioSangria(codigo, textoFuncionarioAusente(codigo));
    l << AlinheTextoEsquerda(QStringLiteral("CX: ") + UpperCaseSemAcentos(descricao), largura / 2 - 1) + ' ' +
             AlinheTextoEsquerda(QStringLiteral("RESP: ") + UpperCaseSemAcentos(responsavel), largura / 2);
    l << AlinheTextoEsquerda(QStringLiteral("OP: ") + UpperCaseSemAcentos(operador), largura);
    l << AlinheTextoEsquerda(textoFormaSangria(r.leia<"CODPEMU_FORMAPG">()), largura - 13) + ' ' +
             AlinheTextoDireita(QStringLiteral("R$ ") + ValorToTextoMilhar(2, r.leia<"VALOR">()), 12);
    const QString obs = UpperCaseSemAcentos(r.leia<"OBSERVACAO">());
    for (int i = 0; i < obs.size(); i += largura) l << obs.mid(i, largura);
    return l;
}

// The BRINKS_ columns of a deposit line; a line of fewer than fourteen fields leaves them as a
// plain withdrawal's.
struct ColunasCofreSangria {
    QString codigo, serie, gtv, funcionario, data, hora;
    int64_t recibo = 0, numero = 0;
    bool leitora = false;
};
ColunasCofreSangria colunasCofre(const QString& linha) {
    ColunasCofreSangria c;
    QStringList f;
    SepareCampos(DelimitadorCampos, linha, f);
    if (linha.isEmpty() || f.size() < 14) return c;
    const auto n = [&](int i) { return f[i].trimmed().toLongLong(); };
    c.codigo = f[1];
    c.serie = f[5];
    c.recibo = n(4);
    c.leitora = n(12) > 0;
    c.numero = n(12) > 0 ? n(12) : n(13) > 0 ? n(13) : n(4);
    c.gtv = f[9];
    c.funcionario = f[2];
    c.data = f[7];
    c.hora = f[8];
    return c;
}

}  // namespace

bool LeiaLimiteSangriaAoSaldo();

QString ArquivoSangrias() { return caminho(frmMain().PastaDados, NomeSangrias + QStringLiteral(".DAT")); }
int TamanhoRegW6169033() { return RegSangria::Tamanho; }
bool GraveVersaoW6169033() {
    return GraveArquivoTexto(caminho(frmMain().PastaDados, NomeSangrias + QStringLiteral(".BD")),
                             QString::number(TamanhoRegW6169033()));
}
int LeiaVersaoW6169033() {
    QStringList l;
    if (LeiaArquivoTexto(encontreArquivo(frmMain().PastaDados, NomeSangrias + QStringLiteral(".BD")), l) !=
            LeituraArquivo::Ok ||
        l.isEmpty())
        return 0;
    return TextoToInteiro(l.first().trimmed());
}

uint8_t GraveRegistroSangria(const RegSangria& registro) { return GraveRegistroOrdenado(ArquivoSangrias(), registro, true); }

bool LeiaSangriasTurno(int32_t turno, int16_t tipo, QList<RegSangria>& lista) {
    lista.clear();
    const QString arquivo = encontreArquivo(frmMain().PastaDados, NomeSangrias + QStringLiteral(".DAT"));
    if (!QFileInfo::exists(arquivo)) return true;
    auto a = abraArquivoRegistros(arquivo, RegSangria::Tamanho, ModoAbertura::Leitura);
    if (!a) return false;
    RegSangria r;
    int32_t p = BusqueRegistroPorChave(*a, turno, r);
    if (p == -1) return true;
    if (p < 0) return false;
    for (; p < a->quantidade(); ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) return false;
        if (r.chave() != turno) break;
        if (r.leia<"DELETED">() == 0 && r.leia<"TIPO">() == tipo) lista << r;
    }
    return true;
}

ListaSangrias ListeSangriasCaixa(int32_t turno, int16_t tipo, QList<LinhaListaSangria>& linhas, Valor& total) {
    linhas.clear();
    total = Valor();
    const QString arquivo = encontreArquivo(frmMain().PastaDados, NomeSangrias + QStringLiteral(".DAT"));
    if (!QFileInfo::exists(arquivo)) return ListaSangrias::SemRegistros;
    auto a = abraArquivoRegistros(arquivo, RegSangria::Tamanho, ModoAbertura::Leitura);
    if (!a) return ListaSangrias::Ilegivel;
    RegSangria r;
    int32_t p = BusqueRegistroPorChave(*a, turno, r);
    if (p == -1) return ListaSangrias::SemRegistros;
    if (p < 0) return ListaSangrias::Ilegivel;
    for (; p < a->quantidade(); ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) return linhas.clear(), total = Valor(), ListaSangrias::Ilegivel;
        if (r.chave() != turno) break;
        if (r.leia<"DELETED">() != 0 || r.leia<"TIPO">() != tipo) continue;
        FuncionarioCaixa f;
        if (!cadastrosCaixa().funcionarioPorCodigoPemu(r.leia<"CODPEMU_FUNCIONARIO">(), f)) continue;
        const Valor v = r.leia<"VALOR">();
        linhas << LinhaListaSangria{DiaSerialToData(r.leia<"DATA">()), MinutosToHora(r.leia<"HORA">()), ' ' + f.Nome,
                                    ValorToTextoMilhar(2, v), r.leia<"OBSERVACAO">()};
        total += v;
    }
    return ListaSangrias::Lista;
}

Valor TotalSangriasTurno(int32_t turno, int16_t tipo, int* quantidade) {
    QList<RegSangria> lista;
    LeiaSangriasTurno(turno, tipo, lista);
    Valor total;
    for (const RegSangria& r : lista) total += r.leia<"VALOR">();
    if (quantidade) *quantidade = int(lista.size());
    return total;
}

// The back office's general options, of the shared folder when it has them.
bool LeiaLimiteSangriaAoSaldo() {
    return ReturnRestoItemPrefixo(LinhasOpcoesRetaguarda(QStringLiteral("WC6169779.PEMU")),
                                  QStringLiteral("OP19_LIMITARVALORSANGRIAAOTOTALRECEBIMENTODOCAIXA="))
               .trimmed()
               .compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
}

OpcoesSangria LeiaOpcoesSangria() {
    OpcoesSangria o;
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC6169048.PEMU"));
    const QStringList& l = leitura.linhas;
    if (!leitura.lido()) {
        o.LimitarAoSaldo = LeiaLimiteSangriaAoSaldo();
        return o;
    }
    const auto chave = [&](const char* nome) { return ReturnRestoItemPrefixo(l, QString::fromLatin1(nome) + '=').trimmed(); };
    o.LimitarAoSaldo = LeiaLimiteSangriaAoSaldo();
    o.Ativas = chave("ATIVO").toUpper() == QLatin1String("T");
    if (!o.Ativas) return o;
    o.PermitirExtemporaneo = chave("PERMITIR_LANCAMENTO_EXTEMPORANEO").startsWith('T', Qt::CaseInsensitive);
    o.ValorMaximo = TextoToValor(chave("VALOR_MAXIMO_SANGRIA"));
    const QString vias = chave("NUMERO_VIAS_COMPROVANTE_NAO_FISCAL");
    o.Vias = vias.isEmpty() ? 2 : TextoToInteiro(vias);
    o.CofreHabilitado = chave("INTEGRACAO_COFRE_HABILITADO") == QLatin1String("T");
    if (o.CofreHabilitado) o.ValorMaximo = Valor();
    return o;
}

int32_t IdRetaguarda() {
    QStringList l;
    if (LeiaArquivoTexto(encontreArquivo(frmMain().PastaDados, QStringLiteral("PEMUGAS.ID")), l) !=
            LeituraArquivo::Ok ||
        l.isEmpty())
        return 0;
    return TextoToInteiro(l.first().trimmed());
}

int64_t NovoNumeroSangria() {
    ConsultaCaixa q;
    const int32_t gerador = q.crie() ? BD().FB_ProximoGenID(*q, QStringLiteral("SANGRIA_MAIN_G1")) : 0;
    if (gerador <= 0) {
        MostreErro(Utf8("Erro SQL ao obter o número da sangria! Verifique as conexões com o banco de dados SERVER e "
                        "tente novamente!"));
        return 0;
    }
    if (gerador > 999999) {
        MostreErro(Utf8("ATENÇÃO\r\rA numeração das sangrias deste terminal chegou ao limite (999999).\r"
                        "Entre em contato com o escritório antes de registrar novas sangrias."));
        return 0;
    }
    return int64_t(IdRetaguarda()) * 1000000 + gerador;
}

void AjusteGeradoresSangria(int64_t ultimaSangria, int64_t ultimaColeta) {
    const std::pair<const char*, int64_t> geradores[] = {{"SANGRIA_MAIN_G1", ultimaSangria},
                                                         {"COLETA_SANGRIA_MAIN_G1", ultimaColeta}};
    for (const auto& [nome, ultimo] : geradores) {
        if (ultimo <= 0 || ultimo > INT32_MAX) continue;
        ConsultaCaixa q;
        if (!q.crie()) return;
        const QString gerador = QString::fromLatin1(nome);
        const int64_t atual = BD().FB_GenIDAtual(*q, gerador);
        // An increment, never a restart: a till that numbers one meanwhile only raises it further.
        if (atual < ultimo && BD().FB_ReservarGenIDs(*q, gerador, int32_t(ultimo - atual - 1)) <= 0)
            frmMain().SystemLog(QStringLiteral("Falha ao ajustar o generator ") + gerador);
    }
}

QString FormateNumeroSangria(int64_t numero) {
    const QString t = IntToStrZeros(7, numero);
    return t.left(t.size() - 6) + '.' + t.right(6);
}

bool InsiraSangriaBD(const RegSangria& r, int64_t numero, const QString& deposito) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(QStringLiteral("SELECT COUNT(*) AS N FROM SANGRIA_MAIN WHERE INDEXFIELD=:INDEXFIELD"),
              {{"INDEXFIELD", numero}});
    if (BD().FB_OpenQuery(*q) && !q->eof() && q->campo("N").inteiro() > 0) return true;
    const int32_t funcionario = r.leia<"CODPEMU_FUNCIONARIO">();
    const int32_t forma = r.leia<"CODPEMU_FORMAPG">();
    const ColunasCofreSangria cofre = colunasCofre(deposito);
    RegFormaPagamento f;
    const QString descricaoForma =
        ReturnFormaPagamento_ByCodigoPemu(forma, f) ? f.leia<"DESCRICAO">() : QStringLiteral("(*FORMA DE PAGAMENTO");
    q.prepare(QStringLiteral(
                  "INSERT INTO SANGRIA_MAIN (INDEXFIELD, COD_CAIXA, DATA_HORA, CODPEMU_RESPONSAVEL, CODPEMU_FORMAPG, "
                  "COD_RECOLHIMENTO, OBSERVACAO, VALOR, NUMERO_COO, NUMERO_GNF, NOME_RESPONSAVEL, DESCRICAO_FORMAPG, "
                  "BRINKS_COD_COFRE, BRINKS_NSERIE_COFRE, BRINKS_NUM_RECIBO, BRINKS_ID_DEPOSITO, BRINKS_VIA_LEITORA, "
                  "BRINKS_GTV, BRINKS_FUNCIONARIO, BRINKS_DATA_DEP, BRINKS_HORA_DEP) VALUES (:INDEXFIELD, :COD_CAIXA, "
                  ":DATA_HORA, :CODPEMU_RESPONSAVEL, :CODPEMU_FORMAPG, 0, :OBSERVACAO, :VALOR, :NUMERO_COO, "
                  ":NUMERO_GNF, :NOME_RESPONSAVEL, :DESCRICAO_FORMAPG, :BRINKS_COD_COFRE, :BRINKS_NSERIE_COFRE, "
                  ":BRINKS_NUM_RECIBO, :BRINKS_ID_DEPOSITO, :BRINKS_VIA_LEITORA, :BRINKS_GTV, :BRINKS_FUNCIONARIO, "
                  ":BRINKS_DATA_DEP, :BRINKS_HORA_DEP)"),
              {{"INDEXFIELD", numero},
               {"COD_CAIXA", r.leia<"COD_CAIXA">()},
               {"DATA_HORA", ReturnSegundosAgora()},
               {"CODPEMU_RESPONSAVEL", funcionario},
               {"CODPEMU_FORMAPG", forma},
               {"OBSERVACAO", r.leia<"OBSERVACAO">()},
               {"VALOR", r.leia<"VALOR">()},
               {"NUMERO_COO", r.leia<"NUMERO_COO">()},
               {"NUMERO_GNF", r.leia<"NUMERO_GNF">()},
               {"NOME_RESPONSAVEL", nomeFuncionarioSangria(funcionario, Utf8("(*FUNCIONÁRIO NÃO IDENTIFICADO*)")).left(30)},
               {"DESCRICAO_FORMAPG", descricaoForma.left(30)},
               {"BRINKS_COD_COFRE", cofre.codigo.left(12)},
               {"BRINKS_NSERIE_COFRE", cofre.serie.left(20)},
               {"BRINKS_NUM_RECIBO", cofre.recibo},
               {"BRINKS_ID_DEPOSITO", cofre.numero},
               {"BRINKS_VIA_LEITORA", cofre.leitora ? QStringLiteral("T") : QStringLiteral("F")},
               {"BRINKS_GTV", cofre.gtv.left(20)},
               {"BRINKS_FUNCIONARIO", cofre.funcionario.left(30)},
               {"BRINKS_DATA_DEP", cofre.data.left(10)},
               {"BRINKS_HORA_DEP", cofre.hora.left(10)}});
    if (q.executeProtegido()) return true;
    frmMain().BDLog(Utf8("(frmVendas_Sangria) Erro SQL na inclusão de novo registro na tabela de SANGRIAS! ") + q.erro(),
                    false);
    MostreErro(Utf8("(frmVendas_Sangria) Erro SQL na inclusão de novo registro na tabela de SANGRIAS!"));
    return false;
}

QStringList LinhasComprovanteSangria(const RegSangria& r, int largura, int64_t numero) {
    QStringList l;
    if (numero > 0) {
        l << QString() << QStringLiteral("@CDB") + IntToStrZeros(14, numero) << QString()
          << CentralizeTexto(QStringLiteral("SANGRIA NUMERO ") + FormateNumeroSangria(numero), largura);
    } else {
        l << CentralizeTexto(QStringLiteral("S A N G R I A"), largura);
    }
    l << ReplicateTexto(QStringLiteral("="), largura);
    l << corpoComprovante(r, largura);
    if (numero > 0)
        l << QString() << QString() << CentralizeTexto(ReplicateTexto(QStringLiteral("-"), largura - 6), largura)
          << CentralizeTexto(QStringLiteral("ASSINATURA DO RESPONSAVEL"), largura) << QString();
    return l;
}

QStringList LinhasComprovanteDepositosCofre(const RegSangria& r, int largura, const QStringList& depositos) {
    QStringList l;
    l << QString() << QString() << corpoComprovante(r, largura) << QString() << QString()
      << CentralizeTexto(ReplicateTexto(QStringLiteral("-"), largura - 6), largura)
      << CentralizeTexto(QStringLiteral("ASSINATURA DO RESPONSAVEL"), largura) << QString()
      << ReplicateTexto(QStringLiteral("="), largura) << CentralizeTexto(QStringLiteral("DETALHAMENTO DAS SANGRIAS"), largura)
      << ReplicateTexto(QStringLiteral("="), largura)
      << AlinheTextoEsquerda(AlinheTextoEsquerda(QStringLiteral("NSU PEMU"), 11) + AlinheTextoEsquerda(QStringLiteral("RECIBO"), 9) +
                                 AlinheTextoDireita(QStringLiteral("DATA       HORA    "), largura - 20),
                             largura)
      << QStringLiteral("  ") + AlinheTextoEsquerda(QStringLiteral("USUARIO COFRE"), 20) + QStringLiteral(" VIA DEP. ") +
             AlinheTextoDireita(QStringLiteral("VALOR R$"), largura - 32)
      << ReplicateTexto(QStringLiteral("-"), largura);
    // From the lines just stored, never read back: a row that failed would print another's.
    for (const QString& d : depositos) {
        const ColunasCofreSangria c = colunasCofre(d);
        l << AlinheTextoEsquerda(AlinheTextoEsquerda(FormateNumeroSangria(ReturnCampo(14, DelimitadorCampos, d).toLongLong()), 11) +
                                     AlinheTextoEsquerda(QString::number(c.recibo), 9) +
                                     AlinheTextoDireita(c.data + ' ' + c.hora, largura - 20),
                                 largura)
          << QStringLiteral("  ") + AlinheTextoEsquerda(c.funcionario, 20) +
                 (c.leitora ? QStringLiteral(" LEITORA  ") : QStringLiteral(" ENVELOPE ")) +
                 AlinheTextoDireita(ValorToTextoMilhar(2, TextoToValor(ReturnCampo(3, DelimitadorCampos, d))), largura - 32);
    }
    l << ReplicateTexto(QStringLiteral("-"), largura)
      << AlinheTextoEsquerda(QString::number(depositos.size()) + QStringLiteral(" SANGRIAS REGISTRADAS."), largura);
    return l;
}

QStringList LinhasComprovanteSuprimento(const RegSangria& r, int largura) {
    QStringList l;
    l << CentralizeTexto(QStringLiteral("S U P R I M E N T O"), largura) << ReplicateTexto(QStringLiteral("="), largura);
    l << corpoComprovante(r, largura);
    return l;
}
