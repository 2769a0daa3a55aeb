#include "cash/exportacao/registros_exportacao.h"

#include "cash/bd_caixa.h"
#include "cash/caixas.h"
#include "cash/turnos.h"
#include "cash/exportacao/linha_exportacao.h"
#include "cash/fechamento/encerrantes_esperados.h"
#include "cash/fechamento/registros_fechamento.h"
#include "cash/servicos_caixa.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/verificacao.h"
#include "common/verificacao_constantes.h"
#include "data/records/layouts_afericao.h"
#include "data/records/layouts_cheques.h"
#include "data/records/layouts_cupom.h"
#include "data/records/layouts_movimentos.h"
#include "data/records/layouts_recebimentos.h"
#include "data/records/registros_ordenados.h"
#include "registry/formas/formas_pagamento.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>

#include <utility>

namespace {

// The back office keeps knowing an invoice receipt's cheque by the receipt's number.
int32_t documentoExportado(int32_t chaveDocumento) {
    const int32_t recibo = NumeroReciboFaturaDaChave(chaveDocumento);
    return recibo > 0 ? recibo : chaveDocumento;
}

bool falhaLeituraExportacao(const QString& arquivo) {
    frmMain().SystemLog(QStringLiteral("Erro de leitura em disco no arquivo ") + arquivo +
                        QString::fromUtf8(" ao exportar o caixa: a exportação fica pendente."));
    return false;
}

// Every record of a key of a file sorted by its first field, in file order. False, logged, when
// the file is there and could not be opened or read: the export never takes it for a shift
// without records.
template <class R, class F>
bool PercorraRegistrosExportacao(const QString& arquivo, int32_t chave, F&& porRegistro) {
    return LeiaRegistrosDaChave<R>(arquivo, chave, std::forward<F>(porRegistro)) || falhaLeituraExportacao(arquivo);
}

// A file the section looks records up in, open for reading; none when it is missing (true) or
// could not be opened (false, logged).
bool abraConsultaExportacao(const QString& arquivo, int tamanho, std::unique_ptr<ArquivoRegistros>& aberto) {
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    aberto = abraArquivoRegistros(arquivo, tamanho, ModoAbertura::Leitura, &falha);
    return aberto || falha == FalhaAbertura::Ausente || falhaLeituraExportacao(arquivo);
}

QString arquivoPDVExportacao(const char* nome) { return caminho(frmMain().PastaPDV, QString::fromLatin1(nome)); }
QString arquivoDadosExportacao(const char* nome) { return caminho(frmMain().PastaDados, QString::fromLatin1(nome)); }

// The rows of a query on the server database through porLinha; true when it opened with rows.
bool LinhasConsultaExportacao(const QString& sql, std::initializer_list<std::pair<const char*, ValorSQL>> parametros,
                              const std::function<void(Consulta&)>& porLinha) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(sql, parametros);
    if (!BD().FB_OpenQuery(*q) || q->eof()) return false;
    for (; !q->eof(); q->proximo()) porLinha(*q);
    return true;
}

QString colunaTexto(Consulta& q, const char* coluna) { return q.campo(QString::fromLatin1(coluna)).texto(); }
QString colunaLivre(Consulta& q, const char* coluna) { return ValorToTextoLivre(q.campo(QString::fromLatin1(coluna)).valor()); }
QString colunaInteiro(Consulta& q, const char* coluna) {
    return QString::number(q.campo(QString::fromLatin1(coluna)).inteiro64());
}
// The day number of a timestamp column's date.
QString colunaDia(Consulta& q, const char* coluna) {
    return QString::number(DataToDiaSerial(colunaTexto(q, coluna).left(10)));
}
// The start of a day as a timestamp value: a date bound as text is read by the engine month first.
QDateTime inicioDoDiaExportacao(int32_t dia) {
    return QDateTime(QDate::fromString(DiaSerialToData(dia), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
}

}  // namespace

bool ExporteEncerrantesCaixa(int32_t turno, QStringList& linhas) {
    linhas.clear();
    QList<RegEncerranteCaixa> encerrantes;
    if (!PercorraRegistrosExportacao<RegEncerranteCaixa>(ArquivoEncerrantesCaixa(), turno,
                                                         [&](const RegEncerranteCaixa& r) { encerrantes << r; }))
        return false;
    if (encerrantes.isEmpty()) return true;
    // The litres calibrated on each nozzle in the shift; a file that cannot be read would send them as zero.
    QHash<int32_t, Valor> aferido;
    if (!PercorraRegistrosExportacao<RegAfericao>(arquivoPDVExportacao("AFERICAO.DAT"), turno, [&](const RegAfericao& a) {
            aferido[a.leia<"BICO">()] += a.leia<"VOLUME">();
        }))
        return false;
    // Registers sharing nozzles: a nozzle's totalizers count every register's sales, so the line
    // also tells the litres this shift's own coupons sold through it.
    const bool multiplos = frmMain().ModoMultiplosCaixas;
    QHash<int32_t, QString> vendidoNoTurno;
    if (multiplos) {
        QStringList vendas;
        ApureVendasBicosArquivos(turno, vendas, 0);
        for (const QString& v : vendas) {
            QStringList campos;
            SepareCampos(DelimitadorCampos, v, campos);
            vendidoNoTurno.insert(campos.value(CampoVendasBico::Chave).toInt(), campos.value(CampoVendasBico::Volume));
        }
    }
    for (const RegEncerranteCaixa& r : encerrantes) {
        LinhaExportacao l(QStringLiteral("03"));
        l << IntToStrZeros(3, r.leia<"CodigoPemu">()) << FormateValorExportacao(3, r.leia<"EncerranteInicial">())
          << FormateValorExportacao(3, r.leia<"EncerranteSistema">())
          << FormateValorExportacao(3, r.leia<"EncerranteFinal">())
          << FormateValorExportacao(3, aferido.value(r.leia<"IndexBico">()))
          << FormateValorExportacao(3, r.leia<"PrecoUnitario">());
        if (multiplos)
            l << "S" << vendidoNoTurno.value(r.leia<"IndexBico">(), ValorToTexto3Dec(Valor()));
        else
            l << "N" << "0,000";
        linhas << l.assinada();
    }
    return true;
}

bool ExportePagamentosClientes(int32_t turno, QStringList& linhas) {
    linhas.clear();
    return PercorraRegistrosExportacao<RegPagamentoCliente>(arquivoPDVExportacao("PGTO_CLIENTE.DAT"), turno, [&](const RegPagamentoCliente& r) {
        LinhaExportacao l(QStringLiteral("04"));
        l << IntToStrZeros(5, r.leia<"CLIENTE_CODPEMU">()) << IntToStrZeros(5, r.leia<"FORMAPG_CODPEMU">())
          << FormateValorExportacao(2, r.leia<"VALOR_PAGO">()) << FormateValorExportacao(2, r.leia<"DESCONTO">())
          << FormateValorExportacao(2, r.leia<"VALOR">());
        linhas << l.assinada();
    });
}

bool ExporteValesClientes(int32_t turno, QStringList& linhas) {
    linhas.clear();
    return PercorraRegistrosExportacao<RegValePDV>(arquivoPDVExportacao("VALE_PDV.DAT"), turno, [&](const RegValePDV& r) {
        LinhaExportacao l(QStringLiteral("05"));
        l << IntToStrZeros(5, r.leia<"CLIENTE_CODPEMU">()) << FormateValorExportacao(2, r.leia<"VALOR">());
        linhas << l.assinada();
    });
}

bool ExporteDespesasCaixa(int32_t turno, QStringList& linhas) {
    linhas.clear();
    return PercorraRegistrosExportacao<RegDespesaPDV>(arquivoPDVExportacao("DESPESAS_PDV.DAT"), turno, [&](const RegDespesaPDV& r) {
        LinhaExportacao l(QStringLiteral("06"));
        l << IntToStrZeros(5, r.leia<"CODPEMU_DESPESA">()) << FormateValorExportacao(2, r.leia<"VALOR">())
          << r.leia<"OBSERVACAO">() << r.leia<"CODPEMU_OPERADOR">();
        linhas << l.assinada();
    });
}

bool ExporteChequesCaixa(int32_t turno, QStringList& linhas) {
    linhas.clear();
    const QString arquivoCheques = arquivoPDVExportacao("P6169001.DAT");
    std::unique_ptr<ArquivoRegistros> cheques;
    if (!abraConsultaExportacao(arquivoCheques, RegChequePDV::Tamanho, cheques)) return false;
    if (!cheques) return true;
    const auto codigoFuncionario = [](int32_t indice) {
        FuncionarioCaixa f;
        return indice > 0 && cadastrosCaixa().funcionarioPorIndice(indice, f) ? f.CodigoPemu : 0;
    };
    bool lido = true;
    lido = PercorraRegistrosExportacao<RegIndiceCaixaCheque>(arquivoPDVExportacao("P6169001.CX"), turno, [&](const RegIndiceCaixaCheque& i) {
        RegChequePDV c;
        const int32_t p = BusqueRegistroPorChave(*cheques, i.leia<"CODIGO">(), c);
        // A cheque the index names that cannot be read is not a cheque that is not there.
        if (p < -1) lido = falhaLeituraExportacao(arquivoCheques);
        if (p < 0 || c.leia<"CANCELADO">()) return;
        const QString chave = c.leia<"CHAVE_CHEQUE">();
        RegFormaPagamento forma;
        const int32_t codigoForma =
            ReturnFormaPagamento_ByIndex(c.leia<"FORMA_PAGAMENTO">(), forma) ? forma.leia<"CODIGOPEMU">() : 0;
        LinhaExportacao l(QStringLiteral("07"));
        l << TireMascara(FormateCPFCNPJInt64(c.leia<"CPFCNPJ">())) << c.leia<"NOME">() << c.leia<"TELEFONE">()
          << chave.mid(0, 3) << chave.mid(3, 4) << chave.mid(7, 10) << chave.mid(17, 6)
          << FormateValorExportacao(2, c.leia<"VALOR">()) << DiaSerialToData(c.leia<"DATA_DEPOSITO">())
          << c.leia<"PLACA">() << c.leia<"VEICULO">() << c.leia<"ENDERECO">() << c.leia<"CODIGO_TRANSACAO">()
          << codigoForma << codigoFuncionario(c.leia<"RECEBIDO_POR">()) << codigoFuncionario(c.leia<"AUTORIZADO_POR">())
          << documentoExportado(c.leia<"CHAVE_DOCUMENTO">()) << c.leia<"CMC7">() << ValorToTextoLivre(c.leia<"CPFCNPJ_PORTADOR">());
        linhas << l.assinada();
    }) && lido;
    return lido;
}

bool ExporteRecebimentosFaturas(int32_t turno, QStringList& linhas) {
    linhas.clear();
    const QString arquivoRecibos = arquivoDadosExportacao("W6169069REC.DAT");
    std::unique_ptr<ArquivoRegistros> recibos;
    if (!abraConsultaExportacao(arquivoRecibos, RegReciboFatura::Tamanho, recibos)) return false;
    if (!recibos) return true;
    QSet<int32_t> escritos;  // an index naming a receipt twice must not send it twice
    bool lido = true;
    lido = PercorraRegistrosExportacao<RegReciboCaixa>(arquivoDadosExportacao("W6169069REC.CX"), turno, [&](const RegReciboCaixa& e) {
        const int32_t chave = e.leia<"RECIBO">();
        RegReciboFatura r;
        if (escritos.contains(chave)) return;
        const int32_t p = BusqueRegistroPorChave(*recibos, chave, r);
        if (p < -1) lido = falhaLeituraExportacao(arquivoRecibos);
        if (p < 0 || r.chave() != chave || r.leia<"DELETED">()) return;
        escritos.insert(chave);
        LinhaExportacao l10(QStringLiteral("10"));
        l10 << chave << r.leia<"FUNCIONARIO_CODPEMU">() << r.leia<"CLIENTE_CODPEMU">()
            << ValorToTexto(r.leia<"VALOR_DEVIDO">()) << ValorToTexto(r.leia<"VALOR_RECEBIDO">());
        linhas << l10.assinada();
        lido = PercorraRegistrosExportacao<RegFaturaRecibo>(arquivoDadosExportacao("W6169069D.DAT"), chave, [&](const RegFaturaRecibo& f) {
            if (f.leia<"DELETED">()) return;
            LinhaExportacao l(QStringLiteral("11"));
            l << f.leia<"FATURA">() << ValorToTextoLivre(f.leia<"NUMERO">()) << ValorToTexto(f.leia<"VALOR">())
              << ValorToTexto(f.leia<"MULTA">()) << ValorToTexto(f.leia<"JUROS">()) << ValorToTexto(f.leia<"TOTAL">());
            linhas << l.assinada();
        }) && lido;
        lido = PercorraRegistrosExportacao<RegPagamentoRecibo>(arquivoDadosExportacao("W6169069P.DAT"), chave, [&](const RegPagamentoRecibo& p) {
            if (p.leia<"DELETED">()) return;
            LinhaExportacao l(QStringLiteral("12"));
            l << p.leia<"FORMAPG_CODPEMU">() << p.leia<"FORMAPG_TIPO">() << p.leia<"DATA_LIBERACAO">()
              << p.leia<"CODIGO_AUXILIAR">() << ValorToTexto(p.leia<"VALOR">());
            linhas << l.assinada();
        }) && lido;
    }) && lido;
    return lido;
}

bool ExporteMedicoesTanqueCaixa(int32_t turno, QStringList& linhas) {
    linhas.clear();
    return PercorraRegistrosExportacao<RegMedicaoTanque>(ArquivoMedicoesTanques(), turno, [&](const RegMedicaoTanque& r) {
        if (r.leia<"DELETED">()) return;
        LinhaExportacao l(QStringLiteral("17"));
        l << EmbaralheTexto(QString::number(r.leia<"Tanque">()), ConstantesVerificacao::ExportacaoLarguraTanque)
          << EmbaralheTexto(r.leia<"Medicao">(), ConstantesVerificacao::ExportacaoLarguraMedicao);
        linhas << l.assinada();
    });
}

bool ExportLogCaixa(int32_t turno, QStringList& linhas) {
    const QString arquivo = caminho(caminho(frmMain().PastaDados, QStringLiteral("DOC/CX")),
                                    QStringLiteral("CX") + QString::number(turno) + QStringLiteral(".LOG"));
    switch (LeiaArquivoTexto(arquivo, linhas)) {
    case LeituraArquivo::Inexistente: return true;
    case LeituraArquivo::Ok: break;
    default: linhas.clear(); return falhaLeituraExportacao(arquivo);
    }
    if (linhas.isEmpty()) linhas += QString();
    for (QString& linha : linhas) linha = (LinhaExportacao(QStringLiteral("L")) << linha).texto();
    return true;
}

bool ExporteReceitasCaixa(int32_t turno, QStringList& linhas) {
    linhas.clear();
    return PercorraRegistrosExportacao<RegReceitaPDV>(arquivoPDVExportacao("W6169194.DAT"), turno, [&](const RegReceitaPDV& r) {
        LinhaExportacao l(QStringLiteral("21"));
        l << r.leia<"CODPEMU_RECEITA">() << ValorToTexto(r.leia<"VALOR">()) << r.leia<"OBSERVACAO">()
          << r.leia<"CODPEMU_FORMAPG">() << r.leia<"DATA_DEPOSITO">() << r.leia<"DOCUMENTO">()
          << r.leia<"CODPEMU_OPERADOR">();
        linhas << l.assinada();
    });
}

QStringList ExporteChequesDevolvidosRecebidos(int32_t turno) {
    QStringList linhas;
    if (!frmMain().BDLocalConectado) return linhas;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryLocal(q, t);
    if (!q) return linhas;
    q->definaSQL(QStringLiteral("SELECT * FROM RECEBIMENTO_CHEQUES_DEVOLVIDOS WHERE CODIGO_CAIXA = :C"));
    q->parametro(QStringLiteral("C"), turno);
    if (!BD().FB_OpenQuery(*q)) return linhas;
    static const char* const Colunas[] = {"INDEXFIELD", "SYNC", "SYNC_ID", "CODIGO_CAIXA", "CODIGO_OPERADOR",
                                          "DATA_PAGAMENTO", "HORA_PAGAMENTO", "CPFCNPJ", "BANCO", "AGENCIA",
                                          "CONTA", "NUM_CHEQUE", "VALOR_CHEQUE", "CODIGO_FORMAPG", "VALOR_PAGO"};
    for (; !q->eof(); q->proximo()) {
        LinhaExportacao l(QStringLiteral("22"));
        for (const char* coluna : Colunas) l << colunaTexto(*q, coluna);
        linhas << l.assinada();
    }
    return linhas;
}

QStringList ExporteDocumentosNaoFiscais(int32_t primeiroDia) {
    QStringList linhas;
    auto a = abraArquivoRegistros(arquivoPDVExportacao("W6169153.DAT"), RegDocumentoNaoFiscal::Tamanho, ModoAbertura::Leitura);
    if (!a) return linhas;
    const int64_t n = a->quantidade();
    // The first record of the day or later: the file is in day order.
    int64_t inicio = 0, fim = n;
    RegDocumentoNaoFiscal r;
    while (inicio < fim) {
        const int64_t meio = (inicio + fim) / 2;
        if (a->posicione(meio) && a->leia(r.dados()) && r.chave() < primeiroDia)
            inicio = meio + 1;
        else
            fim = meio;
    }
    for (int64_t p = inicio; p < n; ++p) {
        if (!a->posicione(p) || !a->leia(r.dados())) continue;
        if (r.chave() < primeiroDia || r.leia<"DELETADO">()) continue;
        LinhaExportacao l(QStringLiteral("26"));
        l << r.chave() << r.leia<"HORA">() << r.leia<"NUMERO_PDV">() << r.leia<"NUMERO_SERIE_ECF">()
          << int32_t(r.leia<"TIPO">()) << r.leia<"COO">() << r.leia<"GNF">() << r.leia<"GRG">() << r.leia<"CDC">()
          << r.leia<"CRZ">() << r.leia<"DATA_MOVIMENTO">();
        const QString linha = l.texto();
        const bool invalida = std::any_of(linha.begin(), linha.end(), [](QChar c) {
            return c.unicode() != SeparadorExportacao && (c.unicode() < 32 || c.unicode() > 247);
        });
        if (invalida) {
            frmMain().SystemLog(QString::fromUtf8("ATENÇÃO\r\rArquivo de documentos NÃO fiscais danificado! O arquivo "
                                                  "do caixa será exportado com dados faltantes!\rPor favor, entre em "
                                                  "contato com a Pemu Sistemas para análise de sua base de dados!"));
            MostreMensagem(QString::fromUtf8("ATENÇÃO\r\rArquivo de documentos NÃO fiscais danificado! O arquivo do "
                                             "caixa será exportado com dados faltantes!\rPor favor, entre em contato "
                                             "com a Pemu Sistemas para análise de sua base de dados!"));
            continue;
        }
        linhas << linha;
    }
    return linhas;
}

QStringList ExporteSangrias(int32_t turno) {
    QStringList linhas;
    LinhasConsultaExportacao(QStringLiteral("SELECT * FROM SANGRIA_MAIN WHERE COD_CAIXA=:C ORDER BY INDEXFIELD"),
                             {{"C", turno}}, [&](Consulta& q) {
                                 LinhaExportacao l(QStringLiteral("29"));
                                 l << colunaLivre(q, "INDEXFIELD") << colunaLivre(q, "DATA_HORA") << colunaInteiro(q, "CODPEMU_RESPONSAVEL")
                                   << colunaInteiro(q, "CODPEMU_FORMAPG") << colunaLivre(q, "COD_RECOLHIMENTO")
                                   << colunaTexto(q, "OBSERVACAO") << ValorToTexto(q.campo(QStringLiteral("VALOR")).valor())
                                   << colunaInteiro(q, "NUMERO_COO") << colunaInteiro(q, "NUMERO_GNF")
                                   << colunaTexto(q, "BRINKS_COD_COFRE") << colunaTexto(q, "BRINKS_NSERIE_COFRE")
                                   << colunaLivre(q, "BRINKS_NUM_RECIBO") << colunaLivre(q, "BRINKS_ID_DEPOSITO")
                                   << colunaTexto(q, "BRINKS_VIA_LEITORA") << colunaTexto(q, "BRINKS_GTV")
                                   << colunaTexto(q, "BRINKS_FUNCIONARIO") << colunaTexto(q, "BRINKS_DATA_DEP")
                                   << colunaTexto(q, "BRINKS_HORA_DEP");
                                 linhas << l.assinada();
                             });
    return linhas;
}

namespace {

// A query of the export whose failure the closing's operator is told about; true when it ran.
bool LinhasColetaExportacao(const QString& sql, std::initializer_list<std::pair<const char*, ValorSQL>> parametros,
                            const std::function<void(Consulta&)>& porLinha) {
    ConsultaCaixa q;
    if (!q.crie()) return false;
    q.prepare(sql, parametros);
    if (!BD().FB_OpenQuery(*q)) {
        MostreErro(QString::fromUtf8("Erro SQL/SERVER ao ler informações de coletas de sangrias!"));
        return false;
    }
    for (; !q->eof(); q->proximo()) porLinha(*q);
    return true;
}

}  // namespace

bool ExporteColetasSangria(int32_t turno, QStringList& linhas) {
    linhas.clear();
    if (!BD().FB_ConexaoSERVERAtiva(false)) return false;
    QList<QStringList> coletas;
    if (!LinhasColetaExportacao(
            QStringLiteral("SELECT * FROM COLETA_SANGRIA_MAIN WHERE COD_CAIXA=:C ORDER BY INDEXFIELD"), {{"C", turno}},
            [&](Consulta& q) {
                LinhaExportacao l(QStringLiteral("31"));
                l << colunaLivre(q, "INDEXFIELD") << colunaLivre(q, "DATA_HORA") << colunaInteiro(q, "CODPEMU_RESPONSAVEL")
                  << colunaInteiro(q, "CODPEMU_EMPRESA") << colunaTexto(q, "FIEL") << colunaTexto(q, "PLACA")
                  << colunaTexto(q, "GUIA_TRANSPORTE") << colunaTexto(q, "OBSERVACAO")
                  << ValorToTexto(q.campo(QStringLiteral("VALOR_TOTAL")).valor());
                coletas.append({colunaInteiro(q, "INDEXFIELD"), l.assinada()});
            }))
        return false;
    for (const QStringList& coleta : coletas) {
        QStringList sangrias;
        const bool lidas = LinhasColetaExportacao(
            QStringLiteral("SELECT * FROM SANGRIA_MAIN WHERE COD_RECOLHIMENTO=:R ORDER BY INDEXFIELD"),
            {{"R", coleta[0].toLongLong()}}, [&](Consulta& q) {
                const int32_t turnoSangria = int32_t(q.campo(QStringLiteral("COD_CAIXA")).inteiro64());
                RegCaixaTotal t;
                RegCaixa c;
                const bool temTurno = LeiaCaixaTotal(turnoSangria, t);
                const bool temCaixa = temTurno && LeiaRegCaixa(t.leia<"CAIXA">(), c);
                LinhaExportacao l(QStringLiteral("32"));
                l << colunaLivre(q, "INDEXFIELD") << colunaInteiro(q, "COD_CAIXA")
                  << ValorToTexto(q.campo(QStringLiteral("VALOR")).valor()) << colunaInteiro(q, "CODPEMU_RESPONSAVEL")
                  << (temCaixa ? c.leia<"CODIGOPEMU">() : 0)
                  << (temTurno ? t.leia<"DATA_ABERTURA">() : QString()) << colunaLivre(q, "DATA_HORA")
                  << colunaInteiro(q, "CODPEMU_FORMAPG") << colunaTexto(q, "OBSERVACAO") << colunaInteiro(q, "NUMERO_COO")
                  << colunaInteiro(q, "NUMERO_GNF") << colunaTexto(q, "BRINKS_COD_COFRE")
                  << colunaTexto(q, "BRINKS_NSERIE_COFRE") << colunaLivre(q, "BRINKS_NUM_RECIBO")
                  << colunaLivre(q, "BRINKS_ID_DEPOSITO") << colunaTexto(q, "BRINKS_VIA_LEITORA")
                  << colunaTexto(q, "BRINKS_GTV") << colunaTexto(q, "BRINKS_FUNCIONARIO")
                  << colunaTexto(q, "BRINKS_DATA_DEP") << colunaTexto(q, "BRINKS_HORA_DEP");
                sangrias << l.assinada();
            });
        if (!lidas) return false;
        if (sangrias.isEmpty()) continue;
        linhas << coleta[1] << sangrias;
    }
    return coletas.isEmpty() || !linhas.isEmpty();
}

bool ExporteCorrecoesSangria(int32_t turno, QStringList& linhas) {
    linhas.clear();
    if (!BD().FB_ConexaoSERVERAtiva(false)) return false;
    return LinhasColetaExportacao(
        QStringLiteral("SELECT * FROM SANGRIA_CORRECAO WHERE COD_CAIXA=:C ORDER BY INDEXFIELD"), {{"C", turno}},
        [&](Consulta& q) {
            LinhaExportacao l(QStringLiteral("30"));
            l << colunaLivre(q, "INDEXFIELD") << colunaLivre(q, "NUMERO_SANGRIA") << colunaLivre(q, "DATA_HORA")
              << colunaInteiro(q, "CODPEMU_RESPONSAVEL") << ValorToTexto(q.campo(QStringLiteral("VALOR_ORIGINAL")).valor())
              << ValorToTexto(q.campo(QStringLiteral("NOVO_VALOR")).valor());
            linhas << l.assinada();
        });
}

bool ListeInutilizacoesNFCe(int32_t dia, QStringList& linhas) {
    linhas.clear();
    if (!frmMain().ModoNFCe() || dia <= 0) return false;
    return LinhasConsultaExportacao(
        QStringLiteral("SELECT SOLICITACAO_DATAHORA, NUMERONF, SERIE FROM DFE_MAIN WHERE MODELO=65 AND STATUS=1010 "
                       "AND SPOOLER_DATAHORA_FIM>=:D ORDER BY SERIE, NUMERONF"),
        {{"D", inicioDoDiaExportacao(dia)}}, [&](Consulta& q) {
            linhas << (LinhaExportacao(QStringLiteral("43"))
                       << colunaDia(q, "SOLICITACAO_DATAHORA") << colunaTexto(q, "NUMERONF") << colunaTexto(q, "SERIE"))
                          .texto();
        });
}

bool ListeInutilizacoesNFe(int32_t dia, QStringList& linhas) {
    linhas.clear();
    if (dia < 1) return false;
    return LinhasConsultaExportacao(
        QStringLiteral("SELECT SOLICITACAO_DATAHORA, NUMERONF, SERIE FROM DFE_MAIN WHERE MODELO=55 AND STATUS=1010 "
                       "AND SOLICITACAO_DATAHORA>=:D ORDER BY SERIE, NUMERONF"),
        {{"D", inicioDoDiaExportacao(dia)}}, [&](Consulta& q) {
            linhas << (LinhaExportacao(QStringLiteral("46"))
                       << colunaDia(q, "SOLICITACAO_DATAHORA") << colunaTexto(q, "NUMERONF") << colunaTexto(q, "SERIE"))
                          .texto();
        });
}

bool ListeContingenciasNFCe(int32_t dia, QStringList& linhas) {
    linhas.clear();
    if (!frmMain().ModoNFCe() || dia <= 0) return false;
    return LinhasConsultaExportacao(
        QStringLiteral("SELECT SOLICITACAO_DATAHORA, NUMERONF, MODELO, SERIE FROM DFE_MAIN WHERE STATUS IN (1003, "
                       "1001) AND SPOOLER_DATAHORA_FIM>=:D"),
        {{"D", inicioDoDiaExportacao(dia)}}, [&](Consulta& q) {
            linhas << (LinhaExportacao(QStringLiteral("47")) << colunaDia(q, "SOLICITACAO_DATAHORA") << colunaTexto(q, "NUMERONF")
                                                              << colunaTexto(q, "MODELO") << colunaTexto(q, "SERIE"))
                          .texto();
        });
}

QStringList ExporteAbastecimentosPendentes(int32_t turno) {
    QStringList linhas;
    LinhasConsultaExportacao(
        QStringLiteral("SELECT INDEXFIELD, BICO_LMC, DATA, HORA, PPL, VOLUME, VALOR, CODIGO_VENDEDOR, "
                       "ENCERRANTE_FINAL, INDEXFIELD_PEMUAUT FROM CAIXAS_ABASTECIMENTOS_PENDENTES WHERE INDEXFIELD=:C"),
        {{"C", turno}}, [&](Consulta& q) {
            LinhaExportacao l(QStringLiteral("48"));
            for (const QString& coluna : q.campos()) l << q.campo(coluna).texto();
            linhas << l.texto();
        });
    return linhas;
}

bool ListeDocumentosDenegados(int32_t turno, QStringList& linhas) {
    linhas.clear();
    if (turno <= 0) return false;
    return LinhasConsultaExportacao(
        QStringLiteral("SELECT DFE_MAIN.SOLICITACAO_DATAHORA, DFE_MAIN.NUMERONF, DFE_MAIN.SERIE, DFE_MAIN.CHAVE_ACESSO "
                       "FROM DFE_MAIN INNER JOIN CUPOM_MAIN ON DFE_MAIN.INDEXFIELD_CUPOM_MAIN=CUPOM_MAIN.INDEXFIELD "
                       "WHERE DFE_MAIN.STATUS=1004 AND CUPOM_MAIN.COD_CAIXA=:C ORDER BY DFE_MAIN.SERIE, "
                       "DFE_MAIN.NUMERONF"),
        {{"C", turno}}, [&](Consulta& q) {
            linhas << (LinhaExportacao(QStringLiteral("52")) << colunaDia(q, "SOLICITACAO_DATAHORA") << colunaTexto(q, "NUMERONF")
                                                              << colunaTexto(q, "SERIE") << colunaTexto(q, "CHAVE_ACESSO"))
                          .texto();
        });
}

bool ListeSATCancelados(int32_t turno, QStringList& linhas) {
    linhas.clear();
    if (turno <= 0) return false;
    return LinhasConsultaExportacao(
        QStringLiteral("SELECT INDEXFIELD, CUPOM_MAIN_ID, NUMERO_NF, SERIE_NF, DATA, HORA, CHAVE_ACESSO, "
                       "CAIXAS_TOTAL_ID, MOTIVO_CANCELAMENTO, NUMERO_NF_CANCELAMENTO, SERIE_NF_CANCELAMENTO FROM "
                       "SAT_CANCELADO WHERE CAIXAS_TOTAL_ID=:C"),
        {{"C", turno}}, [&](Consulta& q) {
            LinhaExportacao l(QStringLiteral("53"));
            l << colunaInteiro(q, "INDEXFIELD") << colunaInteiro(q, "CUPOM_MAIN_ID") << colunaInteiro(q, "NUMERO_NF")
              << colunaTexto(q, "SERIE_NF") << colunaInteiro(q, "DATA") << colunaInteiro(q, "HORA") << colunaTexto(q, "CHAVE_ACESSO")
              << colunaInteiro(q, "CAIXAS_TOTAL_ID") << colunaTexto(q, "MOTIVO_CANCELAMENTO") << colunaInteiro(q, "NUMERO_NF_CANCELAMENTO")
              << colunaInteiro(q, "SERIE_NF_CANCELAMENTO");
            linhas << l.texto();
        });
}

bool ListeValoresDetalhadosFormaPG(int32_t turno, QStringList& linhas) {
    linhas.clear();
    if (turno <= 0) return false;
    return LinhasConsultaExportacao(
        QStringLiteral("SELECT FECHAMENTO_CAIXA_ID, FORMAPG_ID, EMP, VALOR, DATA, HORA FROM DETALHARVALORES_FORMAPG "
                       "WHERE FECHAMENTO_CAIXA_ID=:C"),
        {{"C", turno}}, [&](Consulta& q) {
            // The back office reads whole amounts here; a half goes to the even neighbour.
            const Valor valor = q.campo(QStringLiteral("VALOR")).valor();
            const int64_t bruto = valor.bruto();
            int64_t inteiroValor = bruto / Valor::Escala;
            const int64_t resto = bruto % Valor::Escala;
            const int64_t metade = Valor::Escala / 2;
            if (resto > metade || (resto == metade && inteiroValor % 2 != 0))
                ++inteiroValor;
            else if (resto < -metade || (resto == -metade && inteiroValor % 2 != 0))
                --inteiroValor;
            if (resto != 0)
                frmMain().SystemLog(QStringLiteral("Exportação do caixa ") + QString::number(turno) +
                                    QString::fromUtf8(": valor declarado ") + ValorToTexto(valor) +
                                    QString::fromUtf8(" exportado sem os centavos."));
            LinhaExportacao l(QStringLiteral("54"));
            l << colunaInteiro(q, "FECHAMENTO_CAIXA_ID") << colunaInteiro(q, "FORMAPG_ID") << colunaInteiro(q, "EMP")
              << QString::number(inteiroValor) << colunaInteiro(q, "DATA") << colunaInteiro(q, "HORA");
            linhas << l.texto();
        });
}
